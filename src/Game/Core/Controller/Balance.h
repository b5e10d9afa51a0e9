#pragma once
// The registry through which controllers reach the balance tables by type: one asset
// (data/assets/Game/Balance.json) listing the tables and other data assets in authored order.
// Controllers take it from the application scope and ask for the table they read:
//
//   const BuildingsInfo* buildings = balance.Get<BuildingsInfo>();
//
// Get never fetches, creates or caches anything: it walks the list as authored, so the first
// entry that is a T (or derives from T) wins, and an empty or unusable entry is passed over.
// Every table a controller asks for must be listed; a missing one reads as null.

#include <tuple>
#include <utility>
#include <vector>

#include "Engine/Assets/Asset.h"
#include "Engine/Assets/AssetRef.h"
#include "Engine/Reflection/Fields.h"

namespace Game::Core::Controller {

class Balance : public Engine::Asset {
 public:
  template <class T>
  T* Get() const {
    for (const auto& table : tables) {
      if (T* typed = dynamic_cast<T*>(table.Get())) return typed;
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
