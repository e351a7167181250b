/*
 * Edits a UTF-8 string from typed input while the field has focus. A click sets the focus, and
 * EndEdit or disabling clears it; typing and backspace do nothing without it. Edits fire
 * onValueChanged at once, while the label catches up in OnFrame.
 */
#include "engine/ui/ui_text_input.h"

#include "engine/ui/ui_text.h"

namespace engine {

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code points.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
int CodePoints(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}
}  // namespace

void UiTextInput::SetText(std::string t) { text_ = std::move(t); }

void UiTextInput::Changed() { onValueChanged.Invoke(*this, text_); }

void UiTextInput::TypeText(const std::string& utf8) {
  if (!focused_ || !interactable || utf8.empty()) return;
  std::string add;
  int count = CodePoints(text_);
  // Whole code points only, so a limit never cuts a character in half.
  for (size_t i = 0; i < utf8.size();) {
    size_t j = i + 1;
    while (j < utf8.size() && IsContinuation(static_cast<unsigned char>(utf8[j]))) ++j;
    // With a limit of 5 and 4 code points stored, typing "abc" adds only "a".
    if (characterLimit > 0 && count >= characterLimit) break;
    if (utf8[i] != '\n' && utf8[i] != '\r') {
      add.append(utf8, i, j - i);
      ++count;
    }
    i = j;
  }
  if (add.empty()) return;
  text_ += add;
  Changed();
}

void UiTextInput::TypeBackspace() {
  if (!focused_ || !interactable || text_.empty()) return;
  size_t end = text_.size() - 1;
  while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
  text_.erase(end);
  Changed();
}

void UiTextInput::EndEdit() {
  if (!focused_) return;
  // Cleared before the event, so a handler that calls EndEdit again returns at once.
  focused_ = false;
  onEndEdit.Invoke(*this, text_);
}

void UiTextInput::DoClick(Vec2) { focused_ = true; }

void UiTextInput::OnFrame() {
  if (UiText* l = label.Get()) l->text = text_.empty() && !focused_ ? placeholder : text_;
}

void UiTextInput::OnDisabled() {
  UiSelectable::OnDisabled();
  // Focus is dropped here without firing onEndEdit.
  focused_ = false;
}

const Operations* UiTextInput::GetOperations() const {
  static const OpTable<UiTextInput> ops{{"SetText", &UiTextInput::SetText},
                                        {"SetInteractable", &UiTextInput::SetInteractable}};
  return &ops;
}

}  // namespace engine
