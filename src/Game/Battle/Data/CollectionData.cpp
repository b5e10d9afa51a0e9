/*
 * Raises a record's level by one and only then tells its listeners, so they read the new value.
 */
#include "Game/Battle/Data/CollectionData.h"

#include <utility>

namespace Game::Battle::Data {

CollectionData::CollectionData(std::string collection, int level) : Collection(std::move(collection)), Level(level) {}

void CollectionData::LevelUp() {
  ++Level;
  onLevelChanged.Invoke(*this);
}

}  // namespace Game::Battle::Data
