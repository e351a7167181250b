// The in-game help panel: it slides in when the scene starts, slides out
// by itself 6 seconds of game time later, and the help and close buttons
// toggle it afterwards. Clicks while it is animating are ignored.
//
// HelpMenu carries a PanelAnimations with the clips "DialogAnimShow" and
// "DialogAnimHide"; the first clip is the panel's default, whose length
// times the steps that follow a show or a hide.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

inline constexpr const char* kDialogAnimShow = "DialogAnimShow";
inline constexpr const char* kDialogAnimHide = "DialogAnimHide";
inline constexpr float kHelpFirstHideDelay = 6.0f;

// Named clips played on their object (through its ClipPlayer).
class PanelAnimations : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::AnimationClip>> clips;  // [0] is the default

  bool Play(const std::string& name);
  bool IsPlaying() const;
  float DefaultClipLength() const;

  // Show: scale 0 -> 1; hide: 1 -> 0, over seconds.
  static std::vector<std::shared_ptr<engine::AnimationClip>> ScaleInOut(float seconds);
};

class GPHelpController : public engine::Component {
 public:
  bool isHelpShow = false;
  engine::Ref<engine::SceneObject> HelpMenu;
  engine::Ref<engine::SceneObject> HelpBtn;
  engine::Ref<engine::SceneObject> CloseBtn;

  void OnFirstFrame() override;

  void HelpClick();
  void HelpMenuShow();
  void HelpMenuappear();
  void HelpMenuHide();
  void HelpMenuHideFirstTime();

  const engine::Operations* GetOperations() const override;

 private:
  PanelAnimations* Anim() const;
  float ClipLength() const;
  void SlideOut();
};
