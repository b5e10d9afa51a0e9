#pragma once
// LevelCompletePopup: the window after the location's last wave. It appears when the battle
// reports the last wave won, with the kinds the next location adds; when there is one, the
// "new warrior" label and panel show with the first kind's icon (UnitIconsInfo), otherwise
// label, panel and icon stay hidden. Its button (OnClick) reports the location done, which
// moves the game to the next location.
//
// The component sits on an object that stays active; popup is the window it shows and hides,
// so the subscription taken at injection is always dropped in OnDestroy.

#include <string>
#include <tuple>
#include <vector>

#include "Core/UI/ButtonView.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/Image.h"

namespace Game::Core::Controller {
class Balance;
}
namespace Game::Battle::Controller {
class BattleController;
}

namespace Game::Battle::UI {

class LevelCompletePopup : public Engine::Component {
 public:
  void Construct(Engine::DI::Resolver& resolver);
  void Construct(Controller::BattleController* controller, const Game::Core::Controller::Balance* balance);

  void Show(const std::vector<std::string>& collections);
  void Hide();
  void OnClick();

  Engine::GameObject* Popup() const { return popup.Get(); }
  Engine::GameObject* NewWarriorLabel() const { return newWarriorLabel.Get(); }
  Engine::GameObject* NewWarriorPanel() const { return newWarriorPanel.Get(); }
  Engine::UI::Image* NewWarriorIcon() const { return newWarriorIcon.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("popup", &LevelCompletePopup::popup),
                      Engine::Field("newWarriorLabel", &LevelCompletePopup::newWarriorLabel),
                      Engine::Field("newWarriorPanel", &LevelCompletePopup::newWarriorPanel),
                      Engine::Field("newWarriorIcon", &LevelCompletePopup::newWarriorIcon),
                      Engine::Field("button", &LevelCompletePopup::button)};
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Engine::Ref<Engine::GameObject> popup;
  Engine::Ref<Engine::GameObject> newWarriorLabel;
  Engine::Ref<Engine::GameObject> newWarriorPanel;
  Engine::Ref<Engine::UI::Image> newWarriorIcon;
  Engine::Ref<::Core::UI::ButtonView> button;
  Controller::BattleController* battleController = nullptr;
  const Game::Core::Controller::Balance* balance = nullptr;
  bool subscribed = false;
  bool clickBound = false;
};

}  // namespace Game::Battle::UI
