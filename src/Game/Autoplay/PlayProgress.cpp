/*
 * Gathers a snapshot of the play-through from two sources and formats it as one log line.
 * Location, wave, stock and workers come from storage slots reached through the root scope; the
 * popup and the unit count come from objects in the scenes. Each source is checked on its own, so
 * a missing one leaves its fields at their defaults.
 */
#include "Game/Autoplay/PlayProgress.h"

#include <cmath>

#include <fmt/format.h>

#include "Engine/DI/Scope.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/UI/LevelCompletePopup.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Data/EconomySlot.h"
#include "Game/Merge/ViewController/MergeCell.h"
#include "Game/Merge/ViewController/MergeGridViewController.h"
#include "Game/Scopes/ProjectRootScopeContext.h"
#include "Game/Tycoon/Data/TycoonSlot.h"
#include "Quillfern/Persistence/Storage.h"

namespace Game::Autoplay {

PlayProgress PlayProgress::Read(Engine::Application& app) {
  PlayProgress progress;
  auto* root = app.Scenes().FindObjectOfType<Scopes::ProjectRootScopeContext>(true);
  // Early on the root object or its scope may not exist yet, so each link is tested before the
  // next is used.
  auto* storage = root != nullptr && root->GetScope() != nullptr
                      ? root->GetScope()->TryResolve<Quillfern::Persistence::Storage>()
                      : nullptr;
  if (storage != nullptr && storage->IsInitialized()) {
    if (const auto* slot = storage->Get<Data::ProgressSlot>()) {
      progress.Location = slot->CurrentLocation;
      progress.Wave = slot->CurrentWave.Value();
      progress.Attempts = slot->WaveAttemptsCount.Value();
    }
    if (const auto* slot = storage->Get<Economy::Data::EconomySlot>()) {
      for (const auto& [id, amount] : slot->Resources) if (amount != nullptr) progress.Stock[id] = amount->Value();
    }
    if (const auto* slot = storage->Get<Tycoon::Data::TycoonSlot>()) progress.Workers = slot->Workers.GetWorkersCount();
  }
  for (const auto* popup : app.Scenes().FindObjectsOfType<Battle::UI::LevelCompletePopup>()) {
    // The popup component can exist while its window is hidden; only an active window counts as a
    // win.
    const Engine::GameObject* window = popup->Popup();
    if (window != nullptr && window->ActiveInHierarchy()) progress.LocationComplete = true;
  }
  for (const auto* grid : app.Scenes().FindObjectsOfType<Merge::ViewController::MergeGridViewController>()) {
    for (const auto* cell : grid->Cells()) {
      if (cell->CellObject() != nullptr) ++progress.Units;
    }
  }
  return progress;
}

std::string FormatProgressLine(double gameSeconds, const PlayProgress& progress) {
  // The small addition keeps a time such as 179.9999999 from printing as 02:59 instead of 03:00.
  const long long whole = static_cast<long long>(std::floor(gameSeconds + 1e-6));
  std::string stock;
  for (const auto& [id, amount] : progress.Stock) {
    // Amounts are rounded down, so 4.9 prints as 4 and the line never shows more than is held.
    stock += fmt::format(" {}={}", id, static_cast<long long>(std::floor(amount)));
  }
  if (stock.empty()) stock = " -";
  // Minutes are not wrapped into hours: 3600 seconds prints as [60:00].
  return fmt::format("[{:02}:{:02}] location {} wave {} attempts {} stock{} workers {} units {}", whole / 60,
                     whole % 60, progress.Location, progress.Wave, progress.Attempts, stock, progress.Workers,
                     progress.Units);
}

}  // namespace Game::Autoplay
