/*
 * Opens and closes a help panel by playing named clips and scheduling the button swap for when the
 * clip should end. PanelAnimations finds and plays the clips, while GPHelpController keeps the
 * open state and the timing. On start the panel opens by itself and is closed again after a fixed
 * delay.
 */
#include "frontend/help/gp_help_controller.h"

#include "engine/anim/clip_player.h"
#include "engine/core/log.h"

bool PanelAnimations::Play(const std::string& name) {
  for (auto& c : clips) {
    // Null entries are skipped, and the first clip with a matching name wins.
    if (!c || c->name != name) continue;
    auto* player = Object().Get<engine::ClipPlayer>();
    // The player is added on first use, so a panel needs only its clip list set up beforehand.
    if (!player) player = &Object().Add<engine::ClipPlayer>();
    return player->Play(c);
  }
  engine::Log::Error("Panel \"" + Object().Name() + "\" has no clip \"" + name + "\"");
  return false;
}

bool PanelAnimations::IsPlaying() const {
  auto* player = Object().Get<engine::ClipPlayer>();
  return player && player->IsPlaying();
}

float PanelAnimations::DefaultClipLength() const {
  // Takes the first clip whatever its name, and gives 0 when there is none.
  return clips.empty() || !clips[0] ? 0.0f : clips[0]->Length();
}

std::vector<std::shared_ptr<engine::AnimationClip>> PanelAnimations::ScaleInOut(float seconds) {
  auto show = std::make_shared<engine::AnimationClip>(kDialogAnimShow);
  show->AnimateScale("", {{0.0f, {0, 0, 1}}, {seconds, {1, 1, 1}}});
  auto hide = std::make_shared<engine::AnimationClip>(kDialogAnimHide);
  hide->AnimateScale("", {{0.0f, {1, 1, 1}}, {seconds, {0, 0, 1}}});
  // Show comes first, which makes it the default clip. Both last the same time, so its length is
  // right for hiding too.
  return {show, hide};
}

PanelAnimations* GPHelpController::Anim() const {
  // Null when no menu is set or it has no PanelAnimations; callers then skip the animation and
  // ClipLength gives 0.
  return HelpMenu ? HelpMenu->Get<PanelAnimations>() : nullptr;
}

float GPHelpController::ClipLength() const {
  PanelAnimations* a = Anim();
  return a ? a->DefaultClipLength() : 0.0f;
}

void GPHelpController::OnFirstFrame() {
  HelpMenuShow();
  Schedule("HelpMenuHideFirstTime", kHelpFirstHideDelay);
  // HelpMenuShow has already scheduled this same step; the direct call swaps the buttons at once
  // instead of after the clip.
  HelpMenuappear();
}

void GPHelpController::HelpMenuShow() {
  isHelpShow = true;
  if (HelpMenu) HelpMenu->SetActive(true);
  if (PanelAnimations* a = Anim()) a->Play(kDialogAnimShow);
  Schedule("HelpMenuappear", ClipLength());
}

void GPHelpController::HelpMenuappear() {
  if (HelpBtn) HelpBtn->SetActive(false);
  if (CloseBtn) CloseBtn->SetActive(true);
}

void GPHelpController::SlideOut() {
  // The state changes as the clip starts, while the buttons change when HelpMenuHide runs, one
  // clip length later.
  isHelpShow = false;
  if (PanelAnimations* a = Anim()) a->Play(kDialogAnimHide);
  Schedule("HelpMenuHide", ClipLength());
}

void GPHelpController::HelpClick() {
  // Clicks during a clip are dropped, so a show or hide in progress is not reversed halfway.
  if (PanelAnimations* a = Anim(); a && a->IsPlaying()) return;
  if (!isHelpShow)
    HelpMenuShow();
  else
    SlideOut();
}

void GPHelpController::HelpMenuHideFirstTime() { SlideOut(); }

void GPHelpController::HelpMenuHide() {
  // The hide clip has moved the panel out of view; the object stays active.
  if (HelpMenu) HelpMenu->SetActive(true);
  if (HelpBtn) HelpBtn->SetActive(true);
  if (CloseBtn) CloseBtn->SetActive(false);
}

const engine::Operations* GPHelpController::GetOperations() const {
  using G = GPHelpController;
  // Schedule refers to these operations by name, so a renamed entry must be changed in those calls
  // as well.
  static const engine::OpTable<G> ops{{"HelpClick", &G::HelpClick},
                                      {"HelpMenuShow", &G::HelpMenuShow},
                                      {"HelpMenuappear", &G::HelpMenuappear},
                                      {"HelpMenuHide", &G::HelpMenuHide},
                                      {"HelpMenuHideFirstTime", &G::HelpMenuHideFirstTime}};
  return &ops;
}
