#include "Quillfern/Helpers/Utils/TableText.h"

namespace Quillfern::Helpers::Utils {

namespace TableTextDetail {

std::string_view StripLine(std::string_view line) {
  const auto strip = [](char c) { return c == ' ' || c == '\r'; };
  while (!line.empty() && strip(line.front())) line.remove_prefix(1);
  while (!line.empty() && strip(line.back())) line.remove_suffix(1);
  return line;
}

}  // namespace TableTextDetail

TableRows SplitTable(std::string_view text, char separator) {
  TableRows rows;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = TableTextDetail::StripLine(text.substr(start, end == std::string_view::npos ? end : end - start));
    TableRow& row = rows.emplace_back();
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
