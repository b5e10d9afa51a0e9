#pragma once
// The one way a table's text becomes rows of cells, for shipped table files (ShippedTable.h)
// and for tables fetched again over HTTP alike, so both read the same sheet the same way:
//
//   1. split at every line feed (no other line break is one);
//   2. strip leading and trailing spaces and carriage returns from each line (tabs stay);
//   3. split each line at every separator, keeping empty cells.
//
// There is no quoting: a double quote is an ordinary character. A final line feed gives a last
// row with one empty cell, and an empty text one row with one empty cell; rows keep the cell
// counts they have, so short rows stay short.

#include <string>
#include <string_view>
#include <vector>

namespace Quillfern::Helpers::Utils {

using TableRow = std::vector<std::string>;
using TableRows = std::vector<TableRow>;

TableRows SplitTable(std::string_view text, char separator = '\t');

}  // namespace Quillfern::Helpers::Utils
