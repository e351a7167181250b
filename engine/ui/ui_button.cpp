#include "engine/ui/ui_button.h"

#include "engine/core/input.h"

namespace engine {

void UiButton::DoPointerDown(Vec2) {
  if (!virtualButton.empty()) {
    Input::FeedButton(virtualButton, true);
    buttonHeld_ = true;
  }
  onPointerDown.Invoke(*this);
}

void UiButton::DoPointerUp(Vec2) {
  if (buttonHeld_) {
    Input::FeedButton(virtualButton, false);
    buttonHeld_ = false;
  }
  onPointerUp.Invoke(*this);
}

void UiButton::DoClick(Vec2) { onClick.Invoke(*this); }

// A hold button switched off under the finger would otherwise keep its
// virtual button pressed for good.
void UiButton::DoCancel() {
  if (buttonHeld_) {
    Input::FeedButton(virtualButton, false);
    buttonHeld_ = false;
  }
}

const Operations* UiButton::GetOperations() const {
  static const OpTable<UiButton> ops{{"SetInteractable", &UiButton::SetInteractable}};
  return &ops;
}

}  // namespace engine
