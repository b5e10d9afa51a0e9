#pragma once
// Binds a text on its object to a key of the general table:
//
//   {"type": "Text", "text": "Play"},
//   {"type": "LocalizeText", "id": "play"}
//   {"type": "LocalizeText", "id": "location_title", "arguments": ["3"], "letters": "UpperCase"}
//
// UpdateText:
//   1. finds the text on first use (TextComponentWrapper::Resolve); none: stops, no event;
//   2. s = Localizator::Get(ID); when the key has no text, s = GetComplex(ID), so an id may be
//      a phrase of "{key}" tokens ("Reward {coin}");
//   3. a blank s shows "Undefined";
//   4. the letter case (Letters) is applied;
//   5. with arguments, "{0}", "{1}" ... are replaced by them; a placeholder without an
//      argument grows the arguments to 10 (the new ones empty) and formats once more;
//   6. any other format fault (or a second one) shows the text unformatted and logs the error
//      with this component as context;
//   7. OnLocalized is raised last.
// Setting ID, Arguments or Letters updates at once; while enabled it follows
// OnLanguageChanged, and enabling it updates once.
//
// LocalizeTextMesh, LocalizeTextPro and LocalizeRichText are the same binding under the names
// scenes give it for each kind of text.

#include <string>
#include <tuple>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Object/Component.h"
#include "Engine/Serialization/FieldJson.h"
#include "Quillfern/Localization/CaseType.h"
#include "Quillfern/Localization/TextComponentWrapper.h"

namespace Quillfern::Localization {

class LocalizeText : public Engine::Component {
 public:
  static constexpr std::size_t GrownArgumentCount = 10;

  // After every update.
  Engine::Event<> OnLocalized;

  const std::string& ID() const { return id; }
  void SetID(std::string value);
  const std::vector<std::string>& Arguments() const { return arguments; }
  void SetArguments(std::vector<std::string> value);
  CaseType Letters() const { return letters; }
  void SetLetters(CaseType value);
  // Grows the arguments to max(argumentsCapacity, index + 1) when index is beyond them.
  void SetArgument(std::size_t index, std::string argument, std::size_t argumentsCapacity = 0);

  // Null until the first update found one.
  TextComponentWrapper* Text() const { return text.get(); }

  void UpdateText();

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("id", &LocalizeText::id), Engine::Field("arguments", &LocalizeText::arguments),
                      Engine::Field("letters", &LocalizeText::letters)};
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string id;
  std::vector<std::string> arguments;
  CaseType letters = CaseType::Normal;
  std::unique_ptr<TextComponentWrapper> text;
  Engine::Subscription languageChanged;
};

class LocalizeTextMesh : public LocalizeText {};
class LocalizeTextPro : public LocalizeText {};
class LocalizeRichText : public LocalizeText {};

}  // namespace Quillfern::Localization
