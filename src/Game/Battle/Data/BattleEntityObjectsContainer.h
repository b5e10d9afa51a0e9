#pragma once
// BattleEntityObjectsContainer: the templates units and enemies are spawned from, authored with
// the game data (data/assets/Battle/BattleEntityObjects.json):
//
//   {"$type": "BattleEntityObjectsContainer", "battleEntities": ["Battle/Units/Spider_1", ...]}
//
// Each entry names a template (data/templates/) whose root carries a BattleEntity with its
// kind and level (in its components, or in the overrides of the template it places). The kind
// and level of an entry are read from its file the first time a lookup needs them; an entry
// that cannot be read, or whose root has no BattleEntity, is reported then (a warning naming
// it) and matches nothing.
//
// GetEntity(type, level) answers the first entry of that kind and level; without one it logs
// the warning "Not found entity '<type>' with level '<level>'. Try get first entity with same
// type." and answers the first entry of the kind, or null.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Assets/Asset.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Battle/Data/BattleEntityDescriptor.h"
#include "Game/Battle/ViewController/EntityType.h"

namespace Game::Battle::Data {

class BattleEntityObjectsContainer : public Engine::Asset {
 public:
  // The template name, or null; valid while the list is unchanged.
  const std::string* GetEntity(ViewController::EntityType entityType, int level);

  const std::vector<std::string>& BattleEntities() const { return battleEntities; }
  void SetBattleEntities(std::vector<std::string> value);

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("battleEntities", &BattleEntityObjectsContainer::battleEntities)};
  }

 private:
  struct Described {
    ViewController::EntityType Type = ViewController::EntityType::Unknown;
    int Level = 0;
  };
  // The kind and level of every entry, in list order (none for an unusable one); read once,
  // again after SetBattleEntities.
  const std::vector<std::optional<Described>>& Descriptions();

  std::vector<std::string> battleEntities;
  std::optional<std::vector<std::optional<Described>>> descriptions;
};

}  // namespace Game::Battle::Data
