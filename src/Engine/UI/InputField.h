#pragma once
// A one-line text field: while it holds the event system's selection (a press on it selects
// it) the text typed on the keyboard (Input's typed text) is appended, Backspace removes the
// last character, and Return raises onEndEdit with the text. textComponent shows the text.
//
// Control characters are never taken in, and characterLimit (when above 0) caps the length in
// characters, so a paste cannot grow a name without end. What the text may hold beyond that
// is for the owner to check when it reads it.

#include <cstddef>
#include <string>
#include <tuple>

#include "Engine/Core/Event.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/UI/Selectable.h"

namespace Engine::UI {

class Text;

class InputField : public Selectable {
 public:
  Event<const std::string&> onEndEdit;

  const std::string& GetText() const { return text; }
  // Shown at once; cut to characterLimit.
  void SetText(std::string value);
  int CharacterLimit() const { return characterLimit; }
  Text* TextComponent() const { return textComponent.Get(); }

  // What a frame's typing does: typed is the frame's text, then Backspace and Return.
  void ApplyTyping(std::string_view typed, bool backspace, bool submit);

  static constexpr auto Fields() {
    return std::tuple_cat(Selectable::Fields(),
                          std::tuple{Field("textComponent", &InputField::textComponent), Field("text", &InputField::text),
                                     Field("characterLimit", &InputField::characterLimit)});
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show();

  Ref<Text> textComponent;
  std::string text;
  int characterLimit = 0;
};

}  // namespace Engine::UI
