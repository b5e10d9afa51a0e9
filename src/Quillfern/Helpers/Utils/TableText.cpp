#include "Quillfern/Helpers/Utils/TableText.h"

#include <algorithm>

namespace Quillfern::Helpers::Utils {

namespace TableTextDetail {

std::string_view StripLine(std::string_view line) {
  const auto strip = [](char c) { return c == ' ' || c == '\r'; };
  while (!line.empty() && strip(line.front())) line.remove_prefix(1);
  while (!line.empty() && strip(line.back())) line.remove_suffix(1);
  return line;
}

}  // namespace TableTextDetail

// Rows and cells are counted before they are made, so no vector grows by doubling: a sheet of
// nothing but line feeds at the HTTP client's 4 MiB cap would otherwise hold up to twice its
// rows' worth of memory while the outer vector moves.
TableRows SplitTable(std::string_view text, char separator) {
  TableRows rows;
  rows.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line =
        TableTextDetail::StripLine(text.substr(start, end == std::string_view::npos ? end : end - start));
    TableRow& row = rows.emplace_back();
    row.reserve(static_cast<std::size_t>(std::count(line.begin(), line.end(), separator)) + 1);
    std::size_t cell = 0;
    while (true) {
      const std::size_t next = line.find(separator, cell);
      row.emplace_back(line.substr(cell, next == std::string_view::npos ? next : next - cell));
      if (next == std::string_view::npos) break;
      cell = next + 1;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return rows;
}

}  // namespace Quillfern::Helpers::Utils
