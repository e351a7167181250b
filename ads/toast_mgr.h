// ToastMgr: the toast panel that the channel bridge shows short messages on.
// Show may be called from any thread: the panel is touched only through the
// main-thread queue. Hiding is left to the panel's own close button
// (HidePanel).
#pragma once

#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/singleton.h"
#include "engine/ui/ui_text.h"

class ToastMgr : public engine::SingletonComponent<ToastMgr> {
 public:
  engine::Ref<engine::UiText> toastText;
  engine::Ref<engine::SceneObject> panel;
  std::function<void(bool)> callBackSponsor;  // not used
  // How long a message stays on the SDK's overlay when no panel is wired.
  static constexpr float kSeconds = 2.0f;

  // callBack is neither stored nor called.
  void Show(const std::string& mess, std::function<void(bool)> callBack = {});
  // For threads that may run before any panel exists: finding (or making)
  // the instance happens on the main thread too.
  static void ShowAnywhere(const std::string& mess);
};

// The toast panel's close button: hides its own object.
class HidePanel : public engine::Component {
 public:
  void DeActive();
  const engine::Operations* GetOperations() const override;
};
