/*
 * Writes a localized, optionally formatted phrase into the text its object carries. The setters,
 * enabling and each language change all end in UpdateText, which rebuilds the phrase from id,
 * letters and arguments. Setters do this on a disabled component too; only the language
 * subscription depends on being enabled.
 */
#include "Quillfern/Localization/LocalizeText.h"

#include <algorithm>
#include <span>

#include "Engine/Log/Logger.h"
#include "Engine/Text/Format.h"
#include "Quillfern/Helpers/Extensions/ExtensionsString.h"
#include "Quillfern/Localization/Localizator.h"

namespace Quillfern::Localization {

namespace {

std::vector<Engine::Text::FormatArg> ArgsOf(const std::vector<std::string>& arguments) {
  return {arguments.begin(), arguments.end()};
}

}  // namespace

void LocalizeText::SetID(std::string value) {
  id = std::move(value);
  UpdateText();
}

void LocalizeText::SetArguments(std::vector<std::string> value) {
  arguments = std::move(value);
  UpdateText();
}

void LocalizeText::SetLetters(CaseType value) {
  letters = value;
  UpdateText();
}

void LocalizeText::SetArgument(std::size_t index, std::string argument, std::size_t argumentsCapacity) {
  // The capacity counts only when index is beyond the list: with one argument, index 1 and
  // capacity 4 the size becomes max(4, 2) = 4.
  if (index >= arguments.size()) arguments.resize(std::max(argumentsCapacity, index + 1));
  arguments[index] = std::move(argument);
  UpdateText();
}

void LocalizeText::OnEnable() {
  languageChanged = Engine::Subscribe(Localizator::OnLanguageChanged(), [this] { UpdateText(); });
  UpdateText();
}

void LocalizeText::OnDisable() { languageChanged.Reset(); }

void LocalizeText::UpdateText() {
  if (text == nullptr) text = TextComponentWrapper::Resolve(GetGameObject());
  if (text == nullptr) return;

  std::string phrase = Localizator::Get(id);
  // Get returns the key itself on a miss, so equality is the sign of one; a text identical to its
  // key also comes this way.
  if (phrase == id) phrase = Localizator::GetComplex(id);
  if (Helpers::Extensions::ExtensionsString::IsBlank(phrase)) phrase = "Undefined";
  const std::string format = Localizator::FormatString(phrase, letters);

  if (arguments.empty()) {
    text->SetText(format);
  } else {
    std::string shown;
    std::optional<Engine::Text::FormatError> error =
        Engine::Text::TryAppendFormatArgs(shown, format, ArgsOf(arguments));
    // The grown list is kept, so later updates start with ten arguments; a list already that long
    // gets no retry and goes to the error branch.
    if (error && error->Kind() == Engine::Text::FormatErrorKind::IndexOutOfRange &&
        arguments.size() < GrownArgumentCount) {
      arguments.resize(GrownArgumentCount);
      error = Engine::Text::TryAppendFormatArgs(shown, format, ArgsOf(arguments));
    }
    if (error) {
      GetLogger().LogError("LocalizeText \"" + id + "\": " + error->what(), this);
      text->SetText(format);
    } else {
      text->SetText(std::move(shown));
    }
  }
  OnLocalized.Invoke();
}

}  // namespace Quillfern::Localization
