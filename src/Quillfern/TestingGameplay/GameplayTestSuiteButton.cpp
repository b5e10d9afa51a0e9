#include "Quillfern/TestingGameplay/GameplayTestSuiteButton.h"

#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"

namespace Quillfern::TestingGameplay {

void GameplayTestSuiteButton::Init(const std::string& buttonTextValue, std::function<void()> callback) {
  title = buttonTextValue;
  buttonCallback = std::move(callback);
  if (auto* text = buttonText.Get()) text->SetText(buttonTextValue);
  if (!bound) {
    if (auto* pressable = button.Get()) {
      pressable->onClick.Add(this, &GameplayTestSuiteButton::OnClick);
      bound = true;
    }
  }
}

void GameplayTestSuiteButton::OnClick() {
  // A copy: a cheat that reloads the location may register the buttons again from inside.
  const std::function<void()> callback = buttonCallback;
  if (callback) callback();
}

}  // namespace Quillfern::TestingGameplay
