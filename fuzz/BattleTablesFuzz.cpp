// Feeds arbitrary bytes to the battle's entity and wave row parsers, as a fetched sheet may
// hold them. The first byte picks the table (even: entities, odd: waves) and the separator
// (bit 1: comma, as a sheet typed text/csv; else tab); the rest is the sheet. Besides never
// crashing, the records must keep what the rules promise: no more records than data rows, each
// location entry and each wave of a location once, and a sheet of a header alone changes
// nothing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "Engine/Application.h"
#include "Game/Battle/Data/BattleEntitiesInfo.h"
#include "Game/Battle/Data/BattleWavesInfo.h"
#include "Quillfern/Helpers/Utils/TableText.h"

namespace {

// Table assets belong to a running application. It is never destroyed: at exit the thread's
// list of running applications goes before function statics would, so it is kept alive.
Engine::Application& App() {
  static Engine::Application* app = [] {
    auto* made = new Engine::Application(Engine::ApplicationSettings{});
    // Duplicate column names are reported; the fuzzer would spend its time printing them.
    made->GetLogger().ClearSinks();
    return made;
  }();
  return *app;
}

void CheckEntities(const Quillfern::Helpers::Utils::TableRows& rows) {
  Game::Battle::Data::BattleEntitiesInfo table;
  table.OnData(rows);
  if (rows.size() >= 2 && table.Infos().size() > rows.size() - 1) std::abort();
  if (rows.size() < 2 && !table.Infos().empty()) std::abort();
  const std::size_t before = table.Infos().size();
  table.OnData(
      Quillfern::Helpers::Utils::TableRows(rows.begin(), rows.begin() + std::min<std::size_t>(rows.size(), 1)));
  if (table.Infos().size() != before) std::abort();
}

void CheckWaves(const Quillfern::Helpers::Utils::TableRows& rows) {
  Game::Battle::Data::BattleWavesInfo table;
  table.OnData(rows);
  std::set<int> locations;
  std::size_t entities = 0;
  for (const auto& location : table.LocationWaves()) {
    if (!locations.insert(location.Location).second) std::abort();
    std::set<std::int64_t> waves;
    for (const auto& wave : location.Waves) {
      if (!waves.insert(wave.Index).second) std::abort();
      // A wave is made for an enemy, so none is empty.
      if (wave.Entities.empty()) std::abort();
      entities += wave.Entities.size();
    }
  }
  if (rows.size() >= 2 && (entities > rows.size() - 1 || table.LocationWaves().size() > rows.size() - 1)) std::abort();
  if (rows.size() < 2 && !table.LocationWaves().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  App();
  const std::uint8_t selector = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto rows = Quillfern::Helpers::Utils::SplitTable(text, (selector & 2) != 0 ? ',' : '\t');
  if ((selector & 1) == 0) {
    CheckEntities(rows);
  } else {
    CheckWaves(rows);
  }
  return 0;
}
