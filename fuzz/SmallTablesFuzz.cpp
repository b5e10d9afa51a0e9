// Feeds arbitrary bytes to the row parsers of the five small column tables a fetched sheet may
// replace: workers, unit buffs, stat upgrades, units on locations and spawn allowances. The
// first byte picks the table (its value modulo 5) and the separator (bit 3: comma, as a sheet
// typed text/csv; else tab); the rest is the sheet. Besides never crashing, each table must
// keep what its rules promise: no more records than data rows, no record without a price where
// a price is required, answers that agree with the records, and a sheet of a header alone
// changes nothing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "Engine/Application.h"
#include "Game/Battle/Data/BattleUnitsSpawnCountInfo.h"
#include "Game/Battle/Data/UnitBuffsInfo.h"
#include "Game/Battle/Data/UnitStatUpgradesInfo.h"
#include "Game/Battle/Data/UnitsOnLocationsInfo.h"
#include "Game/Tycoon/Data/WorkersInfo.h"
#include "Quillfern/Helpers/Utils/TableText.h"

namespace SmallTablesFuzz {

using Quillfern::Helpers::Utils::TableRows;

// Table assets belong to a running application. It is never destroyed: at exit the thread's
// list of running applications goes before function statics would, so it is kept alive.
Engine::Application& App() {
  static Engine::Application* app = [] {
    auto* made = new Engine::Application(Engine::ApplicationSettings{});
    // Skipped rows and missing records are logged; the fuzzer would spend its time printing.
    made->GetLogger().ClearSinks();
    return made;
  }();
  return *app;
}

TableRows HeaderOnly(const TableRows& rows) {
  return TableRows(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(rows.size(), 1)));
}

std::size_t DataRows(const TableRows& rows) { return rows.size() < 2 ? 0 : rows.size() - 1; }

void CheckWorkers(const TableRows& rows) {
  Game::Tycoon::Data::WorkersInfo table;
  table.OnData(rows);
  std::size_t workers = 0;
  std::vector<Game::Economy::Data::KeyValueItem> price;
  for (const auto& location : table.LocationWorkers()) {
    for (const auto& worker : location.Workers) {
      if (worker.Price.empty()) std::abort();
      // The first record of an index is the one a buyer is asked for.
      if (!table.TryGetPrice(location.Location, worker.Index, price) || price.empty()) std::abort();
      ++workers;
    }
  }
  if (workers > DataRows(rows)) std::abort();
  table.OnData(HeaderOnly(rows));
  std::size_t after = 0;
  for (const auto& location : table.LocationWorkers()) after += location.Workers.size();
  if (after != workers) std::abort();
}

void CheckBuffs(const TableRows& rows) {
  Game::Battle::Data::UnitBuffsInfo table;
  table.OnData(rows);
  const std::size_t buffs = table.Buffs().size();
  if (buffs > DataRows(rows)) std::abort();
  table.OnData(HeaderOnly(rows));
  if (table.Buffs().size() != buffs) std::abort();
}

void CheckStatUpgrades(const TableRows& rows) {
  using Game::Battle::Data::UpgradeType;
  Game::Battle::Data::UnitStatUpgradesInfo table;
  table.OnData(rows);
  for (const auto type : {UpgradeType::Attack, UpgradeType::AttackRate, UpgradeType::HitPoints, UpgradeType::MergeLimit}) {
    const std::vector<Game::Battle::Data::StatUpgrade>* levels = nullptr;
    if (!table.TryGetStateUpgradesInfo(type, levels) || levels == nullptr) std::abort();
    if (levels->size() > DataRows(rows)) std::abort();
  }
  const std::size_t kinds = table.UpgradeInfos().size();
  table.OnData(HeaderOnly(rows));
  if (table.UpgradeInfos().size() != kinds) std::abort();
}

void CheckUnitsOnLocations(const TableRows& rows) {
  Game::Battle::Data::UnitsOnLocationsInfo table;
  table.OnData(rows);
  std::size_t collections = 0;
  for (const auto& location : table.UnitsOnLocationList()) collections += location.Collections.size();
  const std::size_t entries = table.UnitsOnLocationList().size();
  if (collections > DataRows(rows) || entries > DataRows(rows)) std::abort();
  table.OnData(HeaderOnly(rows));
  if (table.UnitsOnLocationList().size() != entries) std::abort();
}

void CheckSpawnCounts(const TableRows& rows) {
  Game::Battle::Data::BattleUnitsSpawnCountInfo table;
  table.OnData(rows);
  std::size_t steps = 0;
  for (const auto& location : table.LocationUnitsSpawnInfos()) {
    for (const auto& collection : location.CollectionSpawnInfos) {
      for (const auto& step : collection.SpawnInfos) {
        if (step.Price.empty()) std::abort();
        const std::vector<Game::Economy::Data::KeyValueItem>* price = nullptr;
        if (!table.TryGetPrice(location.Location, collection.Collection, step.Count, price) || price == nullptr ||
            price->empty()) {
          std::abort();
        }
      }
      steps += collection.SpawnInfos.size();
    }
  }
  if (steps > DataRows(rows)) std::abort();
  const std::size_t entries = table.LocationUnitsSpawnInfos().size();
  table.OnData(HeaderOnly(rows));
  if (table.LocationUnitsSpawnInfos().size() != entries) std::abort();
}

}  // namespace SmallTablesFuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace SmallTablesFuzz;
  if (size == 0) return 0;
  App();
  const std::uint8_t selector = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto rows = Quillfern::Helpers::Utils::SplitTable(text, (selector & 8) != 0 ? ',' : '\t');
  switch ((selector & 7) % 5) {
    case 0: CheckWorkers(rows); break;
    case 1: CheckBuffs(rows); break;
    case 2: CheckStatUpgrades(rows); break;
    case 3: CheckUnitsOnLocations(rows); break;
    default: CheckSpawnCounts(rows); break;
  }
  return 0;
}
