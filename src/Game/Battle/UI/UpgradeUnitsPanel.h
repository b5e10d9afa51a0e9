#pragma once
// UpgradeUnitsPanel: one row of the upgrade window: icon, name, the current level or limit,
// the gain of the next step and a buy button with its coin price. The window fills it; the row
// only shows what it is told and reports the press:
//
//   1. Awake: the button tooltip is hidden.
//   2. Start: the click handler goes onto the buy button (ButtonView); OnDestroy takes it off.
//   3. A click raises OnUpgradeClick.
//
// The button is greyed by colour only (UpdateButtonState): it stays clickable, and the
// operation behind it refuses what cannot be paid. Backgrounds alternate by row index over
// panelColors (even rows the first colour, odd rows the second); an empty list leaves them.

#include <string>
#include <tuple>
#include <vector>

#include "Core/UI/ButtonView.h"
#include "Core/UI/TooltipView.h"
#include "Engine/Core/Event.h"
#include "Engine/Math/Color.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Game/Battle/Data/UpgradeType.h"

namespace Game::Battle::UI {

// One entry of a row's icon table.
struct UpgradeInfo final {
  Data::UpgradeType upgradeType = Data::UpgradeType::Worker;
  std::string sprite;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("upgradeType", &UpgradeInfo::upgradeType),
                      Engine::Field("sprite", &UpgradeInfo::sprite)};
  }
};

class UpgradeUnitsPanel : public Engine::Component {
 public:
  using ClickEvent = Engine::Event<>;

  void Init(int panelIndex);
  // The sprite of the first icon entry of that type; no icon when none matches.
  void UpdateIcon(Data::UpgradeType type);
  void UpdateLabel(const std::string& text);
  void UpdateLevelText(const std::string& text);
  void UpdateMultiplierText(const std::string& text);
  void UpdatePrice(const std::string& text);
  // Colour only; the button stays clickable.
  void UpdateButtonState(bool state);
  void ShowButtonTooltip();
  void HideButtonTooltip();

  void OnButtonClick();
  ClickEvent& OnUpgradeClick() { return onUpgradeClick; }

  Engine::UI::Image* PanelIndexBg() const { return panelIndexBg.Get(); }
  Engine::UI::Image* UpgradeIcon() const { return upgradeIcon.Get(); }
  Engine::UI::Text* UpgradeLabelText() const { return upgradeLabelText.Get(); }
  Engine::UI::Text* UpgradeLevelText() const { return upgradeLevelText.Get(); }
  Engine::UI::Text* UpgradeMultiplierText() const { return upgradeMultiplierText.Get(); }
  ::Core::UI::ButtonView* UpgradeButton() const { return upgradeButton.Get(); }
  ::Core::UI::TooltipView* ButtonTooltip() const { return buttonTooltip.Get(); }
  const std::vector<Engine::Color>& PanelColors() const { return panelColors; }
  void SetPanelColors(std::vector<Engine::Color> value) { panelColors = std::move(value); }
  const std::vector<UpgradeInfo>& UpgradesInfo() const { return upgradesInfo; }
  void SetUpgradesInfo(std::vector<UpgradeInfo> value) { upgradesInfo = std::move(value); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("panelIndexBg", &UpgradeUnitsPanel::panelIndexBg),
                      Engine::Field("upgradeIcon", &UpgradeUnitsPanel::upgradeIcon),
                      Engine::Field("upgradeLabelText", &UpgradeUnitsPanel::upgradeLabelText),
                      Engine::Field("upgradeLevelText", &UpgradeUnitsPanel::upgradeLevelText),
                      Engine::Field("upgradeMultiplierText", &UpgradeUnitsPanel::upgradeMultiplierText),
                      Engine::Field("upgradeButton", &UpgradeUnitsPanel::upgradeButton),
                      Engine::Field("panelColors", &UpgradeUnitsPanel::panelColors),
                      Engine::Field("upgradesInfo", &UpgradeUnitsPanel::upgradesInfo),
                      Engine::Field("buttonTooltip", &UpgradeUnitsPanel::buttonTooltip)};
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Engine::Ref<Engine::UI::Image> panelIndexBg;
  Engine::Ref<Engine::UI::Image> upgradeIcon;
  Engine::Ref<Engine::UI::Text> upgradeLabelText;
  Engine::Ref<Engine::UI::Text> upgradeLevelText;
  Engine::Ref<Engine::UI::Text> upgradeMultiplierText;
  Engine::Ref<::Core::UI::ButtonView> upgradeButton;
  std::vector<Engine::Color> panelColors;
  std::vector<UpgradeInfo> upgradesInfo;
  Engine::Ref<::Core::UI::TooltipView> buttonTooltip;

  bool clickWired = false;
  ClickEvent onUpgradeClick;
};

}  // namespace Game::Battle::UI
