// What reading a fetched sheet costs next to a hand-written peer, in the same run: about 1 MB
// of tab-separated text (a balance table of 12 columns, names, numbers and price cells, CRLF
// line ends as sheet exports write them) split into rows of cells by SplitTable, against a
// plain memchr loop that makes the same rows with the same stripping. Both build the same
// std::vector<std::vector<std::string>>, so the rows compare the splitting, not the storage.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "Quillfern/Helpers/Utils/TableText.h"

namespace TableBench {

using Quillfern::Helpers::Utils::TableRow;
using Quillfern::Helpers::Utils::TableRows;

const std::string& Sheet() {
  static const std::string text = [] {
    std::string out = "id\tname\tlevel\tprice\treward\thp\tattack\trate\tspeed\ticon\tunlock\tnote\r\n";
    for (int i = 0; out.size() < 1024 * 1024; ++i) {
      out += "unit_" + std::to_string(i) + "\tArcher " + std::to_string(i % 97) + "\t" + std::to_string(i % 30 + 1) +
             "\tcoin=" + std::to_string(i * 13 % 5000) + ",wood=" + std::to_string(i % 40) + "\tgem=" +
             std::to_string(i % 7) + "\t" + std::to_string(100 + i % 900) + ".5\t" + std::to_string(i % 77) + "\t1," +
             std::to_string(i % 10) + "\t3.25\ticon_" + std::to_string(i % 12) + "\t" + (i % 3 ? "TRUE" : "FALSE") +
             "\t\r\n";
    }
    return out;
  }();
  return text;
}

// The peer: the same three rules written directly over memchr.
TableRows MemchrSplit(std::string_view text, char separator) {
  TableRows rows;
  const char* at = text.data();
  const char* const end = at + text.size();
  while (true) {
    const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    const char* stop = lineEnd != nullptr ? lineEnd : end;
    const char* first = at;
    while (first < stop && (*first == ' ' || *first == '\r')) ++first;
    while (stop > first && (stop[-1] == ' ' || stop[-1] == '\r')) --stop;
    TableRow& row = rows.emplace_back();
    while (true) {
      const char* cell = static_cast<const char*>(std::memchr(first, separator, static_cast<std::size_t>(stop - first)));
      if (cell == nullptr) {
        row.emplace_back(first, stop);
        break;
      }
      row.emplace_back(first, cell);
      first = cell + 1;
    }
    if (lineEnd == nullptr) break;
    at = lineEnd + 1;
  }
  return rows;
}

void SplitTable1MB(benchmark::State& state) {
  const std::string& text = Sheet();
  for (auto _ : state) {
    TableRows rows = Quillfern::Helpers::Utils::SplitTable(text, '\t');
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(SplitTable1MB)->Unit(benchmark::kMillisecond);

void MemchrSplit1MB(benchmark::State& state) {
  const std::string& text = Sheet();
  for (auto _ : state) {
    TableRows rows = MemchrSplit(text, '\t');
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(MemchrSplit1MB)->Unit(benchmark::kMillisecond);

}  // namespace TableBench

BENCHMARK_MAIN();
