#pragma once
// WarriorsLimitsPopup: the popup that raises the unit collections' limits. It builds a fresh
// row (WarriorLimitsPanel) per collection of the battle slot on every Show and destroys them
// on OnCloseClick; Hide alone (also when the popup is destroyed) leaves the rows in place.
//
//   Show: popupRoot shown, one row per collection in slot order from the row template under
//         panelsParent, each Init-ed and its OnLevelUpEvent forwarded; IsActive true,
//         OnPopupActivityChangedEvent(true); resourcesPanel (when set) is laid out again 0.1 s
//         later in real time, once the rows have their sizes.
//   Hide: popupRoot hidden, IsActive false, OnPopupActivityChangedEvent(false).
//
// A second Show while shown would add a second set of rows, so it is refused; the layout of
// the screen keeps the opening button out of reach anyway.

#include <string>
#include <tuple>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Object/Transform.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Game/Battle/UI/WarriorLimitsPanel.h"

namespace Quillfern::Persistence {
class Storage;
}

namespace Game::Battle::UI {

class WarriorsLimitsPopup : public Engine::Component {
 public:
  using ActivityEvent = Engine::Event<bool>;
  using LevelUpEvent = Engine::Event<const std::string&, int>;
  static constexpr float layoutDelay = 0.1f;

  void Construct(Engine::DI::Resolver& resolver);

  void Show();
  void Hide();
  void OnCloseClick();

  bool IsActive() const { return isActive; }
  ActivityEvent& OnPopupActivityChangedEvent() { return onPopupActivityChanged; }
  // (collection, new limit), from any row.
  LevelUpEvent& OnLevelUpEvent() { return onLevelUp; }
  // The rows now shown, in slot order.
  std::vector<WarriorLimitsPanel*> Panels() const;
  Engine::GameObject* PopupRoot() const { return popupRoot.Get(); }

  void SetPanelTemplate(std::string value) { panelTemplate = std::move(value); }
  void SetPanelsParent(Engine::Transform* value) { panelsParent = value; }
  void SetPopupRoot(Engine::GameObject* value) { popupRoot = value; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("panelTemplate", &WarriorsLimitsPopup::panelTemplate),
                      Engine::Field("panelsParent", &WarriorsLimitsPopup::panelsParent),
                      Engine::Field("resourcesPanel", &WarriorsLimitsPopup::resourcesPanel),
                      Engine::Field("popupRoot", &WarriorsLimitsPopup::popupRoot),
                      Engine::Field("closeButton", &WarriorsLimitsPopup::closeButton)};
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnLevelUpHandler(const std::string& collection, int level);
  void SetPopupShown(bool shown);

  std::string panelTemplate = "Battle/WarriorLimitsPanel";
  Engine::Ref<Engine::Transform> panelsParent;
  Engine::Ref<Engine::UI::RectTransform> resourcesPanel;
  Engine::Ref<Engine::GameObject> popupRoot;
  Engine::Ref<Engine::UI::Button> closeButton;

  Quillfern::Persistence::Storage* storage = nullptr;
  std::vector<Engine::Ref<WarriorLimitsPanel>> warriorLimitsPanels;
  Engine::Tween layoutRoutine;
  bool isActive = false;
  bool closeWired = false;
  ActivityEvent onPopupActivityChanged;
  LevelUpEvent onLevelUp;
};

}  // namespace Game::Battle::UI
