// UiTextInput: a one-line text field.
//
// A click focuses it; while focused, text typed on the keyboard (the window
// feeds Input::FeedTyped, which UiSystem hands on at stage 4) edits it and
// fires onValueChanged with the new text; Enter or a click elsewhere ends
// the edit and fires onEndEdit. SetText from code is silent. label
// (optional) is the UiText that shows the text, or placeholder when empty.
#pragma once

#include <string>

#include "engine/ui/ui_event.h"
#include "engine/ui/ui_selectable.h"

namespace engine {

class UiText;

class UiTextInput : public UiSelectable {
 public:
  UiEvent onValueChanged;
  UiEvent onEndEdit;
  Ref<UiText> label;
  std::string placeholder;
  // Code points; 0 is unlimited.
  int characterLimit = 0;

  const std::string& Text() const { return text_; }
  void SetText(std::string t);  // silent
  bool Focused() const { return focused_; }

  // --- a person's typing (through UiSystem) ---
  void TypeText(const std::string& utf8);
  void TypeBackspace();
  void EndEdit();

  void OnFrame() override;  // keeps label in step
  void OnDisabled() override;
  const Operations* GetOperations() const override;

 protected:
  void DoClick(Vec2 pos) override;

 private:
  friend class UiSystem;
  void Changed();
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
