// Feeds arbitrary bytes to the buildings table's positional parse, as a fetched sheet or the
// shipped file may hold them, in the default layout and in a narrow one. A sheet is either
// read or refused with a table fault; a read one keeps the layout's promises: every location
// has one building per block of the first row, the buildings of a location have one level
// record per data row each, and no more rank records than levels.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Engine/Application.h"
#include "Game/Tycoon/Data/BuildingsInfo.h"
#include "Quillfern/Helpers/Utils/TableText.h"

namespace BuildingsTableFuzz {

void Check(Game::Tycoon::Data::BuildingsInfo& info, const Quillfern::Helpers::Utils::TableRows& rows, int block,
           int levels) {
  info.SetBlockLayout(block, levels);
  try {
    info.OnData(rows);
  } catch (const Game::Tycoon::Data::BuildingsInfo::TableFault&) {
  }
  const std::size_t columns = rows.empty() ? 0 : rows.front().size();
  const std::size_t blocks = (columns + static_cast<std::size_t>(block) - 1) / static_cast<std::size_t>(block);
  for (const auto& location : info.LocationBuildings()) {
    if (location.Buildings.size() != blocks) std::abort();
    for (const auto& building : location.Buildings) {
      if (building->Levels.size() != location.Buildings.front()->Levels.size()) std::abort();
      if (building->Ranks.size() > building->Levels.size()) std::abort();
    }
  }
}

}  // namespace BuildingsTableFuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Kept for the whole run: libFuzzer never returns to tear them down, and the table (an asset)
  // must not outlive its application at exit.
  static auto* app = new Engine::Application(Engine::ApplicationSettings{});
  static auto* table = new Game::Tycoon::Data::BuildingsInfo();
  Game::Tycoon::Data::BuildingsInfo& info = *table;
  (void)app;
  const auto rows = Quillfern::Helpers::Utils::SplitTable(
      std::string_view(reinterpret_cast<const char*>(data), size), '\t');
  BuildingsTableFuzz::Check(info, rows, 10, 4);
  BuildingsTableFuzz::Check(info, rows, 3, 0);
  return 0;
}
