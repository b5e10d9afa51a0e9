#pragma once
// The registry through which controllers reach the balance tables by type:
//
//   const BuildingsInfo* buildings = balance.Get<BuildingsInfo>();
//
// tables is authored with the game data (data/assets/Balance.json); Get answers the first entry,
// in list order, that is a T or derives from T, or null. It never fetches, makes or caches
// anything, so every table a controller asks for must be listed.

#include <tuple>
#include <vector>

#include "Engine/Assets/Asset.h"
#include "Engine/Assets/AssetRef.h"
#include "Engine/Reflection/Fields.h"

namespace Game::Core::Controller {

class Balance : public Engine::Asset {
 public:
  template <class T>
  T* Get() const {
    for (const Engine::AssetRef<Engine::Asset>& entry : tables) {
      if (auto* table = dynamic_cast<T*>(entry.Get())) return table;
    }
    return nullptr;
  }

  const std::vector<Engine::AssetRef<Engine::Asset>>& Tables() const { return tables; }
  void SetTables(std::vector<Engine::AssetRef<Engine::Asset>> value) { tables = std::move(value); }

  static constexpr auto Fields() { return std::tuple{Engine::Field("tables", &Balance::tables)}; }

 private:
  std::vector<Engine::AssetRef<Engine::Asset>> tables;
};

}  // namespace Game::Core::Controller
