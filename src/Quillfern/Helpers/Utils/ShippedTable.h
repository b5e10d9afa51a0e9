#pragma once
// A table that ships with the game: <content>/tables/<Name>.tsv, tab-separated text whose first
// line names the columns, split into rows as SplitTable (TableText.h) splits a fetched sheet.
// Table assets read their stored records from here; what a row means is theirs to say.
//
//   const ShippedTable table = ShippedTable::Load(app, "Buildings");
//   if (table) for (const TableRow& row : table.Rows) ...
//
// A file that cannot be used is logged as an error "<file>: <what>" and gives no rows: missing,
// larger than MaxFileSize, not UTF-8 text (or holding a NUL byte), or without a header row
// (the first line names no column). A UTF-8 byte-order mark in front is dropped, as sheet
// exports often carry one and it would otherwise become part of the first column's name.

#include <cstdint>
#include <string>
#include <string_view>

#include "Quillfern/Helpers/Utils/TableText.h"

namespace Engine {
class Application;
}

namespace Quillfern::Helpers::Utils {

class ShippedTable {
 public:
  // Far above any balance or text table; a bigger file is not one of ours.
  static constexpr std::uintmax_t MaxFileSize = 8u * 1024u * 1024u;

  // Reads and splits the named table (a name may use folders: "Battle/Waves"); an error is
  // logged to the application's log.
  static ShippedTable Load(Engine::Application& app, std::string_view name);
  // Checks and splits a table's text; file is how messages name it. Logs nothing.
  static ShippedTable Parse(std::string_view text, std::string file);

  explicit operator bool() const { return Error.empty(); }

  std::string File;
  // The header row first; empty when Error is set.
  TableRows Rows;
  std::string Error;
};

}  // namespace Quillfern::Helpers::Utils
