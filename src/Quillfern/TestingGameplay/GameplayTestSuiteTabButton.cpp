/*
 * Sets up one tab and reports its presses: Init stores the index and title, and SwitchTabButton
 * sends listeners the index held at that moment.
 */
#include "Quillfern/TestingGameplay/GameplayTestSuiteTabButton.h"

#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace Quillfern::TestingGameplay {

void GameplayTestSuiteTabButton::Init(const std::string& buttonTabTextValue, int tabIndex) {
  index = tabIndex;
  if (auto* text = buttonTabText.Get()) text->SetText(buttonTabTextValue);
  // Init can run again with a new title or index without adding a second handler; bound stays
  // false until a button is found.
  if (!bound) {
    if (auto* pressable = button.Get()) {
      pressable->onClick.Add(this, &GameplayTestSuiteTabButton::SwitchTabButton);
      bound = true;
    }
  }
}

void GameplayTestSuiteTabButton::SwitchTabButton() { OnSwitchTabButton.Invoke(index); }

void GameplayTestSuiteTabButton::ChangeButtonAlfa(float alfa) {
  // Only the alpha changes; the rest of the image's current colour is kept.
  if (auto* image = buttonColor.Get()) image->SetColor(image->GetColor().WithAlpha(alfa));
}

std::string GameplayTestSuiteTabButton::Title() const {
  auto* text = buttonTabText.Get();
  return text != nullptr ? text->GetText() : std::string();
}

float GameplayTestSuiteTabButton::Alfa() const {
  auto* image = buttonColor.Get();
  return image != nullptr ? image->GetColor().A : 0.0f;
}

}  // namespace Quillfern::TestingGameplay
