// Feeds arbitrary bytes to the table splitter and the shipped-table checks, as a fetched sheet
// or a table file may hold them. Besides never crashing, the split must keep what the rules
// promise: one row per line, no line feed inside a cell, no separator inside a cell.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Quillfern/Helpers/Utils/ShippedTable.h"
#include "Quillfern/Helpers/Utils/TableText.h"

namespace {

void Check(std::string_view text, char separator) {
  using Quillfern::Helpers::Utils::SplitTable;
  const auto rows = SplitTable(text, separator);
  if (rows.size() != static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1) std::abort();
  for (const auto& row : rows) {
    if (row.empty()) std::abort();
    for (const std::string& cell : row) {
      if (cell.find('\n') != std::string::npos || cell.find(separator) != std::string::npos) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(text, '\t');
  Check(text, ',');
  const auto table = Quillfern::Helpers::Utils::ShippedTable::Parse(text, "Fuzz.tsv");
  if (static_cast<bool>(table) == table.Rows.empty()) std::abort();
  return 0;
}
