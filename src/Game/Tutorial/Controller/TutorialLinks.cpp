/*
 * Stands between the scenarios and the real windows and spawn panel, which are looked up in the
 * scene instead of being referenced directly. Each call goes through Target(), which finds the
 * object on first need and keeps it, then forwards. Without a target, queries answer closed, not
 * initialised or zero, commands do nothing, and event getters return a placeholder event. The
 * equal-pair check is the exception: it reads the merge grid itself.
 */
#include "Game/Tutorial/Controller/TutorialLinks.h"

#include "Game/Battle/ViewController/BattleEntity.h"
#include "Game/Merge/ViewController/MergeCell.h"
#include "Game/Merge/ViewController/MergeGridViewController.h"

namespace Game::Tutorial::Controller {

// Searches only while the reference is empty, so a target that turns up later is still found by
// the next call. The const Target() methods write their result through this reference, so the link
// fields must stay mutable.
template <class T>
static T* FindLinkTarget(const Engine::Component& link, Engine::Ref<T>& target) {
  if (!target) target = link.GetGameObject().GetScene().FindObjectOfType<T>(true);
  return target.Get();
}

Battle::UI::UpgradeUnitsWindow* UpgradeWindowLink::Target() const { return FindLinkTarget(*this, window); }
Battle::UI::WarriorsLimitsPopup* LimitsPopupLink::Target() const { return FindLinkTarget(*this, popup); }
Merge::UI::SpawnUnitsPanel* SpawnPanelLink::Target() const { return FindLinkTarget(*this, panel); }

bool UpgradeWindowLink::IsActive() const {
  const Battle::UI::UpgradeUnitsWindow* target = Target();
  // A missing window reads as closed.
  return target != nullptr && target->IsActive();
}

Engine::EventBase& UpgradeWindowLink::OnPopupActivityChangedEvent() {
  if (Battle::UI::UpgradeUnitsWindow* target = Target()) return target->OnPopupActivityChangedEvent();
  // The return type is a reference, so there must be an event to hand out even without a window. A
  // listener added to it stays there and is not moved when the window is found later, so the
  // window has to be in the scene by the time a scenario subscribes.
  return never;
}

void UpgradeWindowLink::SetShowWorkerTooltip(bool isShown) {
  // Without a window the flag is dropped, not stored for later.
  if (Battle::UI::UpgradeUnitsWindow* target = Target()) target->SetIsShowWorkerTooltip(isShown);
}

void UpgradeWindowLink::UpdateWorkerPanel() {
  if (Battle::UI::UpgradeUnitsWindow* target = Target()) target->UpdateWorkerPanel();
}

bool LimitsPopupLink::IsActive() const {
  const Battle::UI::WarriorsLimitsPopup* target = Target();
  return target != nullptr && target->IsActive();
}

Engine::EventBase& LimitsPopupLink::OnPopupActivityChangedEvent() {
  if (Battle::UI::WarriorsLimitsPopup* target = Target()) return target->OnPopupActivityChangedEvent();
  return never;
}

Engine::EventBase& LimitsPopupLink::OnLevelUpEvent() {
  if (Battle::UI::WarriorsLimitsPopup* target = Target()) return target->OnLevelUpEvent();
  return never;
}

bool SpawnPanelLink::IsInited() const {
  const Merge::UI::SpawnUnitsPanel* target = Target();
  return target != nullptr && target->IsInited();
}

int SpawnPanelLink::UnitsCount() const {
  const Merge::UI::SpawnUnitsPanel* target = Target();
  // Zero can mean an empty grid or no panel at all. The scenarios tell the two apart by asking
  // IsInited first, which is false without a panel.
  return target != nullptr ? target->UnitsCount() : 0;
}

bool SpawnPanelLink::HoldsAnEqualPair() const {
  // Looked up on each call, unlike the link targets, and no grid means no pair.
  const auto* grid = GetGameObject().GetScene().FindObjectOfType<Merge::ViewController::MergeGridViewController>(true);
  if (grid == nullptr) return false;
  const auto& cells = grid->Cells();
  for (std::size_t a = 0; a < cells.size(); ++a) {
    // An entry of Cells() must point to a cell; only the unit on it may be null, which marks the
    // cell as empty.
    const Battle::ViewController::BattleEntity* first = cells[a]->CellObject();
    if (first == nullptr) continue;
    // Starting at a + 1 compares each pair once and never a unit with itself. Take four cells:
    // kind X level 1, empty, X level 2, X level 1. From the first cell, the second is skipped, the
    // third differs in level, and the fourth matches, giving true.
    for (std::size_t b = a + 1; b < cells.size(); ++b) {
      const Battle::ViewController::BattleEntity* second = cells[b]->CellObject();
      if (second != nullptr && second->Type() == first->Type() && second->Level() == first->Level()) return true;
    }
  }
  return false;
}

Engine::EventBase& SpawnPanelLink::OnInitedEvent() {
  if (Merge::UI::SpawnUnitsPanel* target = Target()) return target->OnInitedEvent();
  return never;
}

Engine::EventBase& SpawnPanelLink::OnUnitsCountChangedEvent() {
  if (Merge::UI::SpawnUnitsPanel* target = Target()) return target->OnUnitsCountChangedEvent();
  return never;
}

void SpawnPanelLink::ShowSpawnTooltip(const std::string& collection) {
  if (Merge::UI::SpawnUnitsPanel* target = Target()) target->ShowSpawnTooltip(collection);
}

void SpawnPanelLink::HideSpawnTooltip() {
  if (Merge::UI::SpawnUnitsPanel* target = Target()) target->HideSpawnTooltip();
}

void SpawnPanelLink::ShowUpgradeTooltip() {
  if (Merge::UI::SpawnUnitsPanel* target = Target()) target->ShowUpgradeTooltip();
}

void SpawnPanelLink::HideUpgradeTooltip() {
  if (Merge::UI::SpawnUnitsPanel* target = Target()) target->HideUpgradeTooltip();
}

}  // namespace Game::Tutorial::Controller
