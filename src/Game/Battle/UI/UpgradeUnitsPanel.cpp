/*
 * A passive row of the upgrade window: its owner pushes in texts, icon, price and button state
 * through the Update methods, and clicks go back out through onUpgradeClick. The row decides
 * nothing itself. Each setter skips its part when the reference is not set, so a row may be
 * authored without some of them.
 */
#include "Game/Battle/UI/UpgradeUnitsPanel.h"

#include <cstddef>

namespace Game::Battle::UI {

void UpgradeUnitsPanel::Awake() { HideButtonTooltip(); }

void UpgradeUnitsPanel::Start() {
  // clickWired keeps the action from being added twice and tells OnDestroy whether there is one to
  // remove.
  if (clickWired) return;
  if (::Core::UI::ButtonView* button = upgradeButton.Get()) {
    button->SetButtonClickAction(this, &UpgradeUnitsPanel::OnButtonClick);
    clickWired = true;
  }
}

void UpgradeUnitsPanel::OnDestroy() {
  if (!clickWired) return;
  clickWired = false;
  if (::Core::UI::ButtonView* button = upgradeButton.Get()) {
    button->RemoveButtonClickAction(this, &UpgradeUnitsPanel::OnButtonClick);
  }
}

void UpgradeUnitsPanel::Init(int panelIndex) {
  if (panelColors.empty() || panelIndex < 0) return;
  if (Engine::UI::Image* background = panelIndexBg.Get()) {
    // An authored list of one colour serves every row rather than reading past its end.
    const std::size_t index = static_cast<std::size_t>(panelIndex) % 2;
    // Rows alternate between the first two colours: row 3 gives 3 % 2 = 1, the second colour. With
    // a single colour, index 1 is out of range and falls back to 0. Colours past the second are
    // not used.
    background->SetColor(panelColors[index < panelColors.size() ? index : 0]);
  }
}

// The first entry with a matching type wins, so a later duplicate has no effect.
void UpgradeUnitsPanel::UpdateIcon(Data::UpgradeType type) {
  Engine::UI::Image* icon = upgradeIcon.Get();
  if (icon == nullptr) return;
  for (const UpgradeInfo& info : upgradesInfo) {
    if (info.upgradeType == type) {
      icon->SetSprite(info.sprite);
      return;
    }
  }
  // Without a match the sprite is reset, so a reused row does not keep the previous type's icon.
  icon->SetSprite({});
}

void UpgradeUnitsPanel::UpdateLabel(const std::string& text) {
  if (Engine::UI::Text* label = upgradeLabelText.Get()) label->SetText(text);
}

void UpgradeUnitsPanel::UpdateLevelText(const std::string& text) {
  if (Engine::UI::Text* label = upgradeLevelText.Get()) label->SetText(text);
}

void UpgradeUnitsPanel::UpdateMultiplierText(const std::string& text) {
  if (Engine::UI::Text* label = upgradeMultiplierText.Get()) label->SetText(text);
}

void UpgradeUnitsPanel::UpdatePrice(const std::string& text) {
  if (::Core::UI::ButtonView* button = upgradeButton.Get()) button->SetPriceLabel(text);
}

void UpgradeUnitsPanel::UpdateButtonState(bool state) {
  if (::Core::UI::ButtonView* button = upgradeButton.Get()) button->SetButtonInteractableColor(state, false, false);
}

void UpgradeUnitsPanel::ShowButtonTooltip() {
  if (::Core::UI::TooltipView* tooltip = buttonTooltip.Get()) tooltip->ShowAnimated();
}

void UpgradeUnitsPanel::HideButtonTooltip() {
  if (::Core::UI::TooltipView* tooltip = buttonTooltip.Get()) tooltip->HideAnimated();
}

// Forwards the click unchanged; what an upgrade costs or does is left to the subscribers.
void UpgradeUnitsPanel::OnButtonClick() { onUpgradeClick.Invoke(); }

}  // namespace Game::Battle::UI
