#include "Game/Battle/Data/BattleSlot.h"

#include <cstdio>
#include <string_view>

#include "Engine/Application.h"

namespace Game::Battle::Data {

namespace {

// These reports go to the engine's console, untagged.
void LogError(std::string_view message) {
  if (Engine::Application* application = Engine::Application::Current()) {
    application->GetLogger().LogError(message);
    return;
  }
  std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace

std::shared_ptr<CollectionData> BattleSlot::FindCollection(const std::string& collection) const {
  // A save damaged part-way may leave an empty entry behind; it matches nothing.
  for (const auto& entry : CollectionDataList) {
    if (entry != nullptr && entry->Collection == collection) return entry;
  }
  return nullptr;
}

void BattleSlot::AddCollection(const std::string& collection, int level) {
  if (FindCollection(collection) != nullptr) {
    LogError("Collection " + collection + " already used in Data");
    return;
  }
  CollectionDataList.push_back(std::make_shared<CollectionData>(collection, level));
  SetDirty();
}

bool BattleSlot::TryGetCollectionLevel(const std::string& collection, int& level) const {
  const auto entry = FindCollection(collection);
  level = entry != nullptr ? entry->Level : 0;
  return entry != nullptr;
}

void BattleSlot::LevelUpCollection(const std::string& collection) {
  // Held while its event runs: a listener may empty the list.
  const auto entry = FindCollection(collection);
  if (entry == nullptr) {
    LogError("Collection " + collection + " not found in Data");
    return;
  }
  entry->LevelUp();
  SetDirty();
}

void BattleSlot::ResetData() {
  Entities.Clear();
  EntityUpgrades.Clear();
  CollectionDataList.clear();
  SetDirty();
}

}  // namespace Game::Battle::Data
