#pragma once
// BuildingUI: a building's floating panel, kept over the building by its WorldAnchor. It
// shows what the building controller tells it and reports the player's presses back:
//
//   - the product's icon and stock (amountLabel), the speed ("+{0:0}/min", speedLabel) and
//     the workers ("2/3", workersLabel, with the plus and minus buttons beside it);
//   - the button (a ButtonView: header and price) and the progress within the rank
//     (progressFill's fill amount);
//   - two tooltips the tutorial points with (buy, assign), hidden at Init.
//
// The info and workers panels show once the building is built (RefreshWindow). The button
// raises OnButtonClickEvent, plus and minus raise OnChangeWorkersCountClickEvent with 1 and
// -1. The speed format is the localised "building_speed" text.

#include <string>
#include <tuple>

#include "Core/UI/ButtonView.h"
#include "Core/UI/TooltipView.h"
#include "Core/UI/WorldAnchor.h"
#include "Engine/Core/Event.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Object/Transform.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Game/Tycoon/Controller/BuildingState.h"

namespace Game::Tycoon::UI {

class BuildingUI : public Engine::Component {
 public:
  using ClickEvent = Engine::Event<>;
  using ChangeWorkersCountEvent = Engine::Event<int>;

  // Anchors the panel to target, shows the icon (a sprite name; empty keeps the template's),
  // hides both tooltips and traces "BuildingUI for <id> is inited!".
  void Init(Engine::Transform* target, const std::string& id, const std::string& icon);
  void RefreshButton(const std::string& header, const std::string& desc);
  // The button's disabled colour; it stays clickable.
  void DisableButton();
  // The colour of a state: disabled at MaxLevel, the alternative one for a rank-up, else normal.
  void UpdateButtonState(Controller::BuildingState state);
  // Info and workers panels shown for a built building, hidden otherwise.
  void RefreshWindow(bool isBuilt);
  void RefreshProgressPanel(bool isShown);
  void RefreshProgress(float fill);
  void RefreshAmount(int amount);
  void RefreshSpeed(float speed);
  void RefreshWorkersInfo(const std::string& info);
  void ShowAnimatedBuyTooltip();
  void HideAnimatedBuyTooltip();
  void ShowAnimatedAssignTooltip();
  void HideAnimatedAssignTooltip();

  void OnButtonClick();
  void OnWorkerPlusClick();
  void OnWorkerMinusClick();

  ClickEvent& OnButtonClickEvent() { return onButtonClick; }
  ChangeWorkersCountEvent& OnChangeWorkersCountClickEvent() { return onChangeWorkersCountClick; }

  const std::string& BuildingId() const { return buildingId; }
  ::Core::UI::WorldAnchor* GetWorldAnchor() const { return worldAnchor.Get(); }
  ::Core::UI::ButtonView* GetButtonView() const { return buttonView.Get(); }
  ::Core::UI::TooltipView* BuyBuildingTooltipView() const { return buyBuildingTooltipView.Get(); }
  ::Core::UI::TooltipView* AssignTooltipView() const { return assignTooltipView.Get(); }
  Engine::UI::Image* Icon() const { return icon.Get(); }
  Engine::UI::Text* AmountLabel() const { return amountLabel.Get(); }
  Engine::UI::Text* SpeedLabel() const { return speedLabel.Get(); }
  Engine::UI::Text* WorkersLabel() const { return workersLabel.Get(); }
  Engine::UI::Image* ProgressFill() const { return progressFill.Get(); }
  Engine::GameObject* InfoPanel() const { return infoPanel.Get(); }
  Engine::GameObject* ProgressPanel() const { return progressPanel.Get(); }
  Engine::GameObject* WorkersPanel() const { return workersPanel.Get(); }
  Engine::UI::Button* WorkerPlusButton() const { return workerPlusButton.Get(); }
  Engine::UI::Button* WorkerMinusButton() const { return workerMinusButton.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("worldAnchor", &BuildingUI::worldAnchor), Engine::Field("icon", &BuildingUI::icon),
                      Engine::Field("infoPanel", &BuildingUI::infoPanel),
                      Engine::Field("amountLabel", &BuildingUI::amountLabel),
                      Engine::Field("speedLabel", &BuildingUI::speedLabel),
                      Engine::Field("buttonView", &BuildingUI::buttonView),
                      Engine::Field("progressPanel", &BuildingUI::progressPanel),
                      Engine::Field("progressFill", &BuildingUI::progressFill),
                      Engine::Field("workersPanel", &BuildingUI::workersPanel),
                      Engine::Field("workersLabel", &BuildingUI::workersLabel),
                      Engine::Field("workerPlusButton", &BuildingUI::workerPlusButton),
                      Engine::Field("workerMinusButton", &BuildingUI::workerMinusButton),
                      Engine::Field("buyBuildingTooltipView", &BuildingUI::buyBuildingTooltipView),
                      Engine::Field("assignTooltipView", &BuildingUI::assignTooltipView)};
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Engine::Ref<::Core::UI::WorldAnchor> worldAnchor;
  Engine::Ref<Engine::UI::Image> icon;
  Engine::Ref<Engine::GameObject> infoPanel;
  Engine::Ref<Engine::UI::Text> amountLabel;
  Engine::Ref<Engine::UI::Text> speedLabel;
  Engine::Ref<::Core::UI::ButtonView> buttonView;
  Engine::Ref<Engine::GameObject> progressPanel;
  Engine::Ref<Engine::UI::Image> progressFill;
  Engine::Ref<Engine::GameObject> workersPanel;
  Engine::Ref<Engine::UI::Text> workersLabel;
  Engine::Ref<Engine::UI::Button> workerPlusButton;
  Engine::Ref<Engine::UI::Button> workerMinusButton;
  Engine::Ref<::Core::UI::TooltipView> buyBuildingTooltipView;
  Engine::Ref<::Core::UI::TooltipView> assignTooltipView;

  std::string buildingId;
  bool wired = false;
  ClickEvent onButtonClick;
  ChangeWorkersCountEvent onChangeWorkersCountClick;
};

}  // namespace Game::Tycoon::UI
