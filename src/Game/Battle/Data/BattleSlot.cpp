/*
 * Keeps the list of unit kinds and their levels, and marks the slot dirty after each change it
 * makes. Adding, reading and raising share one exact, case-sensitive search, and adding refuses a
 * kind that search finds, so a name is not added twice. A refused call reports an error and leaves
 * the slot as it was.
 */
#include "Game/Battle/Data/BattleSlot.h"

#include "Engine/Log/Logger.h"

namespace Game::Battle::Data {

std::shared_ptr<CollectionData> BattleSlot::FindCollection(const std::string& collection) const {
  // A save damaged part-way may leave an empty entry behind; it matches nothing.
  for (const auto& entry : CollectionDataList) {
    if (entry != nullptr && entry->Collection == collection) return entry;
  }
  return nullptr;
}

void BattleSlot::AddCollection(const std::string& collection, int level) {
  if (FindCollection(collection) != nullptr) {
    Engine::Logger::ErrorToCurrent("Collection " + collection + " already used in Data");
    return;
  }
  CollectionDataList.push_back(std::make_shared<CollectionData>(collection, level));
  SetDirty();
}

bool BattleSlot::TryGetCollectionLevel(const std::string& collection, int& level) const {
  const auto entry = FindCollection(collection);
  // Written in both cases, so the caller's old value never survives a miss.
  level = entry != nullptr ? entry->Level : 0;
  return entry != nullptr;
}

void BattleSlot::LevelUpCollection(const std::string& collection) {
  // Held while its event runs: a listener may empty the list.
  const auto entry = FindCollection(collection);
  if (entry == nullptr) {
    Engine::Logger::ErrorToCurrent("Collection " + collection + " not found in Data");
    return;
  }
  // The record's event runs inside this call, so its listeners act before the slot is marked dirty
  // here.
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
