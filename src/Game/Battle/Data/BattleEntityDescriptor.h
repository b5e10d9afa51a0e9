#pragma once
// BattleEntityDescriptor: one kind at one level, as the battle tables name it ("Spider", 2).
// The kind is kept as the table's text; lookups compare it with an EntityType's name.

#include <string>
#include <tuple>
#include <utility>

#include "Engine/Reflection/Fields.h"

namespace Game::Battle::Data {

struct BattleEntityDescriptor final {
  std::string Collection;
  int Level = 0;

  BattleEntityDescriptor() = default;
  BattleEntityDescriptor(std::string collection, int level) : Collection(std::move(collection)), Level(level) {}

  friend bool operator==(const BattleEntityDescriptor&, const BattleEntityDescriptor&) = default;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Collection", &BattleEntityDescriptor::Collection),
                      Engine::Field("Level", &BattleEntityDescriptor::Level)};
  }
};

}  // namespace Game::Battle::Data
