/*
 * Runs a popup whose rows are made from a template, one per collection, when it opens. A row's
 * level-up passes through the popup's own event, so listeners subscribe once and need not follow
 * rows that come and go. The close button hides the popup first, then detaches and destroys the
 * rows. A separate activity event reports both opening and hiding, and a delayed layout pass
 * follows each opening if a resources panel is set.
 */
#include "Game/Battle/UI/WarriorsLimitsPopup.h"

#include "Core/Logger/Log.h"
#include "Engine/Application.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/UI/LayoutRebuilder.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Battle/Data/CollectionData.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Battle::UI {

void WarriorsLimitsPopup::Construct(Engine::DI::Resolver& resolver) {
  storage = resolver.TryResolve<Quillfern::Persistence::Storage>();
}

void WarriorsLimitsPopup::Awake() {
  if (closeWired) return;
  if (Engine::UI::Button* button = closeButton.Get()) {
    button->onClick.Add(this, &WarriorsLimitsPopup::OnCloseClick);
    closeWired = true;
  }
}

void WarriorsLimitsPopup::OnDestroy() {
  // The pending call captures this and reads resourcesPanel, so it is stopped before the popup
  // goes away.
  layoutRoutine.Kill();
  if (closeWired) {
    if (Engine::UI::Button* button = closeButton.Get()) button->onClick.Remove(this, &WarriorsLimitsPopup::OnCloseClick);
    closeWired = false;
  }
  // Hidden as Hide does, but the objects going with it are left alone.
  isActive = false;
  onPopupActivityChanged.Invoke(false);
}

void WarriorsLimitsPopup::SetPopupShown(bool shown) {
  // Without a popupRoot the component's own object is switched instead.
  Engine::GameObject* root = popupRoot.Get();
  (root != nullptr ? *root : GetGameObject()).SetActive(shown);
}

void WarriorsLimitsPopup::Show() {
  // A second set of rows would double every collection.
  if (isActive) return;
  SetPopupShown(true);
  Data::BattleSlot* battleSlot = storage != nullptr ? storage->Get<Data::BattleSlot>() : nullptr;
  // With no storage or no battle slot the popup still opens, just without rows.
  if (battleSlot != nullptr) {
    // The list is copied: a row's Init must not see it grow or shrink under the loop.
    const std::vector<std::shared_ptr<Data::CollectionData>> collections = battleSlot->CollectionDataList;
    for (const auto& data : collections) {
      if (data == nullptr) continue;
      Engine::GameObject* made = Instantiate(panelTemplate, panelsParent.Get());
      // All rows use the same template, so a failure ends the loop instead of being repeated for
      // each remaining collection.
      if (made == nullptr) break;
      WarriorLimitsPanel* panel = made->GetComponent<WarriorLimitsPanel>();
      if (panel == nullptr) {
        ::Core::Logger::Log::TraceError(::Core::Logger::LogTag::UI, this,
                                        "WarriorsLimitsPopup: the template " + panelTemplate +
                                            " has no WarriorLimitsPanel");
        Destroy(made);
        break;
      }
      made->SetName(data->Collection);
      panel->Init(data->Collection);
      warriorLimitsPanels.emplace_back(panel);
      // Added after Init, so an event raised while the row fills itself would not be forwarded.
      panel->OnLevelUpEvent().Add(this, &WarriorsLimitsPopup::OnLevelUpHandler);
    }
  }
  isActive = true;
  // The flag is set first, so a listener that asks IsActive already gets the new state.
  onPopupActivityChanged.Invoke(true);
  if (resourcesPanel) {
    // Closing and reopening within the delay would otherwise leave two rebuilds pending.
    layoutRoutine.Kill();
    layoutRoutine = GetApplication()
                        .Tweens()
                        .DelayedCall(layoutDelay,
                                     [this] {
                                       if (Engine::UI::RectTransform* rect = resourcesPanel.Get()) {
                                         Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
                                       }
                                     })
                        .SetUpdate(true)
                        .SetLink(GetId());
  }
}

void WarriorsLimitsPopup::Hide() {
  SetPopupShown(false);
  isActive = false;
  onPopupActivityChanged.Invoke(false);
}

void WarriorsLimitsPopup::OnCloseClick() {
  Hide();
  for (const Engine::Ref<WarriorLimitsPanel>& row : warriorLimitsPanels) {
    // A row that is already gone reads as null and is skipped; the others lose the handler before
    // they are destroyed.
    if (WarriorLimitsPanel* panel = row.Get()) {
      panel->OnLevelUpEvent().Remove(this, &WarriorsLimitsPopup::OnLevelUpHandler);
      Destroy(&panel->GetGameObject());
    }
  }
  warriorLimitsPanels.clear();
}

std::vector<WarriorLimitsPanel*> WarriorsLimitsPopup::Panels() const {
  std::vector<WarriorLimitsPanel*> shown;
  for (const Engine::Ref<WarriorLimitsPanel>& row : warriorLimitsPanels) {
    if (WarriorLimitsPanel* panel = row.Get()) shown.push_back(panel);
  }
  return shown;
}

void WarriorsLimitsPopup::OnLevelUpHandler(const std::string& collection, int level) {
  onLevelUp.Invoke(collection, level);
}

}  // namespace Game::Battle::UI
