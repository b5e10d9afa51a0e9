// Feeds arbitrary bytes to a column table as a fetched sheet reaches it: as raw text (read as
// tab-separated), as a comma-separated table and as a tab-separated one. A generic table reads
// every column of every row with every typed read. Besides never crashing, the reads must
// keep their promises: a known column inside the row always gives its raw cell, a failed read
// leaves zero, and the header names are trimmed, lower-cased and point into the header row.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "Engine/Application.h"
#include "Game/Core/Utils/ColumnRemoteData.h"
#include "Quillfern/Helpers/Extensions/ExtensionsString.h"
#include "Quillfern/Helpers/Utils/TableText.h"

namespace RemoteTableFuzz {

using Game::Core::Utils::TableRow;
using Game::Core::Utils::TableRows;

class AnyTable final : public Game::Core::Utils::ColumnRemoteData {
 public:
  std::size_t headerCells = 0;

 protected:
  void BeginParse() override {}
  void ParseLine(const TableRow& row) override {
    for (const auto& [name, index] : Headers()) {
      if (index < 0 || static_cast<std::size_t>(index) >= headerCells) std::abort();
      const bool inside = static_cast<std::size_t>(index) < row.size();
      std::string text = "x";
      if (TryGetColumnStringValue(name, row, text) != inside) std::abort();
      if (inside ? text != row[static_cast<std::size_t>(index)] : !text.empty()) std::abort();
      std::int32_t i = 1;
      if (!TryGetColumnIntValue(name, row, i) && i != 0) std::abort();
      std::int64_t l = 1;
      if (!TryGetColumnLongValue(name, row, l) && l != 0) std::abort();
      float f = 1;
      if (!TryGetColumnFloatValue(name, row, f) && f != 0) std::abort();
      double d = 1;
      if (!TryGetColumnDoubleValue(name, row, d) && d != 0) std::abort();
      bool b = true;
      if (!TryGetColumnBoolValue(name, row, b) && b) std::abort();
    }
  }
};

void Feed(AnyTable& table, const TableRows& rows) {
  table.headerCells = rows.empty() ? 0 : rows.front().size();
  table.OnData(rows);
  using Quillfern::Helpers::Extensions::ExtensionsString;
  for (const auto& [name, index] : table.Headers()) {
    if (name.empty() || ExtensionsString::Trim(name) != name) std::abort();
    if (ExtensionsString::ToLowerInvariant(name) != name) std::abort();
  }
}

Engine::Application& App() {
  // Kept for the whole run: libFuzzer never returns to tear it down.
  static Engine::Application* app = [] {
    Engine::ApplicationSettings settings;
    settings.ContentDir = std::filesystem::temp_directory_path() / ("mergecamp-fuzz-" + std::to_string(::getpid()));
    settings.DataDir = settings.ContentDir / "data";
    return new Engine::Application(settings);
  }();
  return *app;
}

}  // namespace RemoteTableFuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace RemoteTableFuzz;
  App().MakeCurrent();
  static AnyTable* table = new AnyTable();
  const std::string text(reinterpret_cast<const char*>(data), size);
  table->headerCells = Quillfern::Helpers::Utils::SplitTable(text, '\t').front().size();
  table->OnData(text);
  Feed(*table, Quillfern::Helpers::Utils::SplitTable(text, ','));
  Feed(*table, Quillfern::Helpers::Utils::SplitTable(text, '\t'));
  return 0;
}
