/*
 * Edits a line of UTF-8 text from the keyboard and shows it in a linked text component. Update
 * passes a frame's input to ApplyTyping only while the field is selected and interactable. Edits
 * end in Show, and submitting reports the text.
 */
#include "Engine/UI/InputField.h"

#include "Engine/Input/Input.h"
#include "Engine/UI/Text.h"

namespace Engine::UI {

namespace InputFieldText {

// Bytes of the form 10xxxxxx continue a character, so Cut counts only the others and never splits
// one.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// The first limit characters of text (all of it when limit is not above 0).
std::string_view Cut(std::string_view text, int limit) {
  if (limit <= 0) return text;
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsContinuation(text[i]) && count++ == static_cast<std::size_t>(limit)) return text.substr(0, i);
  }
  return text;
}

}  // namespace InputFieldText

void InputField::SetText(std::string value) {
  text = std::string(InputFieldText::Cut(value, characterLimit));
  Show();
}

// Typing is applied before backspace, so with both in one frame the last typed character goes.
void InputField::ApplyTyping(std::string_view typed, bool backspace, bool submit) {
  std::string added;
  for (const char c : typed) {
    const auto byte = static_cast<unsigned char>(c);
    // Drops control characters; bytes from 0x80 up pass, keeping multi-byte characters whole.
    if (byte >= 0x20 && byte != 0x7F) added += c;
  }
  // Decided before the edits, while text is still the old one.
  const bool changed = !added.empty() || (backspace && !text.empty());
  if (!added.empty()) {
    text += added;
    text = std::string(InputFieldText::Cut(text, characterLimit));
  }
  if (backspace && !text.empty()) {
    std::size_t end = text.size() - 1;
    while (end > 0 && InputFieldText::IsContinuation(text[end])) --end;
    text.erase(end);
  }
  if (changed) Show();
  if (submit) onEndEdit.Invoke(text);
}

void InputField::Start() { Show(); }

void InputField::Update() {
  if (!HasSelection() || !IsInteractable()) return;
  const std::string_view typed = Input::InputString();
  const bool backspace = Input::GetKeyDown(KeyCode::Backspace);
  const bool submit = Input::GetKeyDown(KeyCode::Return);
  if (typed.empty() && !backspace && !submit) return;
  ApplyTyping(typed, backspace, submit);
}

void InputField::Show() {
  if (Text* shown = textComponent.Get()) shown->SetText(text);
}

}  // namespace Engine::UI
