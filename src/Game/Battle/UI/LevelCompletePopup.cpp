/*
 * Drives the end-of-location window from one battle event to one button click. Construct
 * subscribes Show to the last-wave win and hides the window, Awake binds the button, and the click
 * raises OnLocationDoneEvent on the same controller. Two flags record which of these bindings
 * exist, so each is removed only if it was made.
 */
#include "Game/Battle/UI/LevelCompletePopup.h"

#include "Core/UI/ButtonView.h"
#include "Game/Battle/Controller/BattleController.h"
#include "Game/Battle/Data/UnitIconsInfo.h"
#include "Game/Core/Controller/Balance.h"

namespace Game::Battle::UI {

void LevelCompletePopup::Construct(Engine::DI::Resolver& resolver) {
  Construct(resolver.TryResolve<Controller::BattleController>(), resolver.TryResolve<Game::Core::Controller::Balance>());
}

void LevelCompletePopup::Construct(Controller::BattleController* controller,
                                   const Game::Core::Controller::Balance* balanceRegistry) {
  // A repeated injection first leaves the old controller, so Show is never subscribed to two
  // controllers at once.
  if (subscribed && battleController != nullptr) {
    battleController->OnLastWaveWinEvent.Remove(this, &LevelCompletePopup::Show);
  }
  battleController = controller;
  balance = balanceRegistry;
  subscribed = false;
  if (battleController != nullptr) {
    battleController->OnLastWaveWinEvent.Add(this, &LevelCompletePopup::Show);
    subscribed = true;
  }
  Hide();
}

void LevelCompletePopup::Awake() {
  if (::Core::UI::ButtonView* view = button.Get(); view != nullptr && !clickBound) {
    view->SetButtonClickAction(this, &LevelCompletePopup::OnClick);
    clickBound = true;
  }
}

void LevelCompletePopup::OnDestroy() {
  if (::Core::UI::ButtonView* view = button.Get(); view != nullptr && clickBound) {
    view->RemoveButtonClickAction(this, &LevelCompletePopup::OnClick);
  }
  clickBound = false;
  // No null test is needed: subscribed is true only while battleController is set.
  if (subscribed) battleController->OnLastWaveWinEvent.Remove(this, &LevelCompletePopup::Show);
  subscribed = false;
}

// With {"archer", "mage"} the label and panel show and the icon is looked up for "archer" alone;
// with an empty list all three are hidden.
void LevelCompletePopup::Show(const std::vector<std::string>& collections) {
  if (Engine::GameObject* window = popup.Get()) window->SetActive(true);
  const bool hasNew = !collections.empty();
  if (Engine::GameObject* label = newWarriorLabel.Get()) label->SetActive(hasNew);
  if (Engine::GameObject* panel = newWarriorPanel.Get()) panel->SetActive(hasNew);
  Engine::UI::Image* icon = newWarriorIcon.Get();
  if (icon == nullptr) return;
  const std::string* sprite = nullptr;
  if (hasNew && balance != nullptr) {
    if (const Data::UnitIconsInfo* icons = balance->Get<Data::UnitIconsInfo>()) sprite = icons->GetUnitIcon(collections.front());
  }
  if (sprite != nullptr) icon->SetSprite(*sprite);
  // The icon also hides when the balance, its icon table or the kind's entry is missing, so a
  // sprite from an earlier call is not left showing.
  icon->GetGameObject().SetActive(sprite != nullptr);
}

void LevelCompletePopup::Hide() {
  if (Engine::GameObject* window = popup.Get()) window->SetActive(false);
}

void LevelCompletePopup::OnClick() {
  if (battleController != nullptr) battleController->OnLocationDoneEvent.Invoke();
}

}  // namespace Game::Battle::UI
