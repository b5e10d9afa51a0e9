/*
 * Turns the results of simulated runs into a JSON report and an HTML page, and reads the JSON back
 * so that partial reports can be joined. The per-run results are the source of everything:
 * medians, stuck counts and table differences are computed from them each time a report is
 * written, and are skipped when one is read. The page is built from the JSON text, so both show
 * the same figures. Parsing and merging hand back an empty optional and fill an error string on
 * failure.
 */
#include "SimulationReport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Mergecamp {

namespace ReportDetail {

using Json = nlohmann::ordered_json;

// Keeps three decimals, so 12.34567 becomes 12.346. Results read back from a report carry this
// rounding, and a joined report computes its medians from such values.
double Round3(double value) { return std::round(value * 1000.0) / 1000.0; }

// Takes its own copy because it sorts. An even count averages the two middle values: {4, 1, 3, 2}
// sorts to 1, 2, 3, 4 and gives 2.5. An empty list gives 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// An empty list gives zeros, since min_element would return the end iterator, which must not be
// dereferenced. Callers add their own keys, such as the location, to the returned object.
Json Spread(const std::vector<double>& values) {
  Json spread = Json::object();
  spread["runs"] = values.size();
  spread["min"] = values.empty() ? 0.0 : Round3(*std::min_element(values.begin(), values.end()));
  spread["median"] = Round3(Median(values));
  spread["max"] = values.empty() ? 0.0 : Round3(*std::max_element(values.begin(), values.end()));
  return spread;
}

// The wave a run could not win before its time ran out, if any.
std::optional<RunResult::Wave> StuckWave(const RunResult& run) {
  // PlayRun adds at most one lost wave, as its last entry, so the first one found is the only one.
  // A run that completed its last location, or failed before it began, has none.
  for (const auto& wave : run.Waves) {
    if (!wave.Won) return wave;
  }
  return std::nullopt;
}

// Groups values across runs by location, wave or sample index. The ordered maps make the output
// follow location and wave order whatever the order of the runs. A group exists only once a value
// was pushed into it, so a location no run completed is absent instead of showing zeros.
Json Summary(const std::vector<RunResult>& runs) {
  std::map<int, std::vector<double>> times;
  std::map<std::pair<int, int>, std::vector<double>> attempts;
  std::map<std::pair<int, int>, int> stuck;
  std::map<std::size_t, std::map<std::string, std::vector<double>>> stock;
  std::map<std::size_t, double> stockTimes;
  for (const RunResult& run : runs) {
    for (const auto& location : run.Completed) times[location.Number].push_back(location.Seconds);
    for (const auto& wave : run.Waves) {
      // Lost waves are left out, as their attempts were cut off by the time limit and would
      // distort the spread. They are counted in the stuck list instead.
      if (wave.Won) attempts[{wave.Location, wave.Number}].push_back(wave.Attempts);
    }
    if (const auto wave = StuckWave(run)) ++stuck[{wave->Location, wave->Number}];
    for (std::size_t i = 0; i < run.Stock.size(); ++i) {
      // Samples are matched by index, not by time. This works because PlayRun labels sample i with
      // i times its fixed period, so each run writes the same time here.
      stockTimes[i] = run.Stock[i].Seconds;
      // A run that ended early, or a sample without this resource, adds nothing: the median is
      // then over fewer runs and does not count the gap as zero.
      for (const auto& [id, amount] : run.Stock[i].Stock) stock[i][id].push_back(amount);
    }
  }
  Json summary = Json::object();
  Json locations = Json::array();
  for (const auto& [number, values] : times) {
    Json entry = Spread(values);
    entry["location"] = number;
    locations.push_back(entry);
  }
  summary["locations"] = locations;
  Json waves = Json::array();
  for (const auto& [key, values] : attempts) {
    Json entry = Spread(values);
    entry["location"] = key.first;
    entry["wave"] = key.second;
    waves.push_back(entry);
  }
  summary["waves"] = waves;
  Json stuckList = Json::array();
  for (const auto& [key, count] : stuck) stuckList.push_back({{"location", key.first}, {"wave", key.second}, {"runs", count}});
  summary["stuck"] = stuckList;
  Json curves = Json::array();
  for (const auto& [index, resources] : stock) {
    Json point = Json::object();
    point["seconds"] = Round3(stockTimes[index]);
    Json medians = Json::object();
    for (const auto& [id, values] : resources) medians[id] = Round3(Median(values));
    point["median"] = medians;
    curves.push_back(point);
  }
  summary["stock"] = curves;
  return summary;
}

// Lines up two summaries by location. A positive delta means the compared tables are slower:
// medians of 300 and 360 seconds give 60. Both arguments must come from Summary, because
// operator[] on a const object requires the key to exist.
Json Differences(const Json& base, const Json& other) {
  Json differences = Json::array();
  // The map holds the union of both sides' locations. One that only one side completed keeps an
  // empty optional on the other, which becomes null there and in the delta.
  std::map<int, std::pair<std::optional<double>, std::optional<double>>> medians;
  for (const Json& entry : base["locations"]) medians[entry["location"].get<int>()].first = entry["median"].get<double>();
  for (const Json& entry : other["locations"]) medians[entry["location"].get<int>()].second = entry["median"].get<double>();
  for (const auto& [location, pair] : medians) {
    Json entry = {{"location", location}};
    entry["median"] = pair.first ? Json(*pair.first) : Json(nullptr);
    entry["compareMedian"] = pair.second ? Json(*pair.second) : Json(nullptr);
    entry["delta"] = pair.first && pair.second ? Json(Round3(*pair.second - *pair.first)) : Json(nullptr);
    differences.push_back(entry);
  }
  return differences;
}

// The key names are shared with RunFromJson, so change both together. The error key is written
// only when there is an error, and its absence reads back as an empty string.
Json RunJson(const RunResult& run) {
  Json json = Json::object();
  json["seed"] = run.Seed;
  json["seconds"] = Round3(run.Seconds);
  json["finalLocation"] = run.FinalLocation;
  json["finalWave"] = run.FinalWave;
  Json completed = Json::array();
  for (const auto& location : run.Completed) completed.push_back({{"location", location.Number}, {"seconds", Round3(location.Seconds)}});
  json["completed"] = completed;
  Json waves = Json::array();
  for (const auto& wave : run.Waves) {
    waves.push_back({{"location", wave.Location}, {"wave", wave.Number}, {"attempts", wave.Attempts}, {"won", wave.Won}});
  }
  json["waves"] = waves;
  Json stock = Json::array();
  for (const auto& sample : run.Stock) {
    Json amounts = Json::object();
    for (const auto& [id, amount] : sample.Stock) amounts[id] = Round3(amount);
    stock.push_back({{"seconds", Round3(sample.Seconds)}, {"stock", amounts}});
  }
  json["stock"] = stock;
  if (!run.Error.empty()) json["error"] = run.Error;
  return json;
}

// Uses at() so that a missing key throws, as a value of the wrong type does; both parsing
// functions turn the exception into an error message.
RunResult RunFromJson(const Json& json) {
  RunResult run;
  run.Seed = json.at("seed").get<std::uint64_t>();
  run.Seconds = json.at("seconds").get<double>();
  run.FinalLocation = json.at("finalLocation").get<int>();
  run.FinalWave = json.at("finalWave").get<int>();
  // The braces fill the structs by position, here and for the waves below, so reordering the
  // fields of RunResult::Location or RunResult::Wave would swap values without a compile error.
  for (const Json& entry : json.at("completed")) run.Completed.push_back({entry.at("location"), entry.at("seconds")});
  for (const Json& entry : json.at("waves")) {
    run.Waves.push_back({entry.at("location"), entry.at("wave"), entry.at("attempts"), entry.at("won")});
  }
  for (const Json& entry : json.at("stock")) {
    RunResult::StockSample sample;
    sample.Seconds = entry.at("seconds");
    for (const auto& [id, amount] : entry.at("stock").items()) sample.Stock[id] = amount.get<double>();
    run.Stock.push_back(std::move(sample));
  }
  if (json.contains("error")) run.Error = json.at("error").get<std::string>();
  return run;
}

Json RunsJson(const std::vector<RunResult>& runs) {
  Json list = Json::array();
  for (const RunResult& run : runs) list.push_back(RunJson(run));
  return list;
}

// Works byte by byte, which leaves multi-byte UTF-8 characters intact. Apostrophes are not
// replaced, so the result suits element text and double-quoted attributes.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Bars with a min-max whisker, one per entry, labelled below; values in their own unit.
std::string SpreadChart(const std::string& title, const std::vector<std::tuple<std::string, double, double, double>>& bars,
                        const std::string& unit) {
  constexpr int Width = 720;
  constexpr int Height = 260;
  constexpr int Left = 50;
  constexpr int Bottom = 40;
  // Starting at 1 keeps the divisions by top below valid when there are no bars or all of them are
  // zero.
  double top = 1;
  for (const auto& bar : bars) top = std::max(top, std::get<3>(bar));
  std::string svg = fmt::format("<h3>{}</h3><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\">",
                                Escape(title), Width, Height);
  svg += fmt::format("<line x1=\"{}\" y1=\"10\" x2=\"{}\" y2=\"{}\" stroke=\"#444\"/>", Left, Left, Height - Bottom);
  svg += fmt::format("<text x=\"4\" y=\"16\" font-size=\"11\">{:.1f} {}</text>", top, Escape(unit));
  const double plot = Height - Bottom - 10;
  // Each bar gets an equal slot and fills its middle 60 percent. Five bars share 660 pixels: slots
  // of 132, with the bar starting 26.4 in and 79.2 wide.
  const double step = bars.empty() ? 0 : static_cast<double>(Width - Left - 10) / static_cast<double>(bars.size());
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const auto& [label, low, median, high] = bars[i];
    const double x = Left + step * static_cast<double>(i) + step * 0.2;
    const double w = step * 0.6;
    // SVG y grows downwards, so values are subtracted from the baseline: 0 maps to 220 and the
    // highest value to 10, level with the top of the axis line.
    const auto y = [&](double value) { return Height - Bottom - plot * value / top; };
    svg += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"#4a90d9\"/>", x, y(median), w,
                       plot * median / top);
    svg += fmt::format("<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{0:.1f}\" y2=\"{2:.1f}\" stroke=\"#222\"/>", x + w / 2, y(low),
                       y(high));
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" font-size=\"11\" text-anchor=\"middle\">{}</text>", x + w / 2,
                       Height - Bottom + 14, Escape(label));
  }
  return svg + "</svg>";
}

// Draws one line per resource, all on the same vertical scale, so a plentiful resource flattens
// the scarce ones. The input is the stock array made by Summary.
std::string StockChart(const Json& curves) {
  constexpr int Width = 720;
  constexpr int Height = 260;
  constexpr int Left = 50;
  constexpr int Bottom = 30;
  std::map<std::string, std::vector<std::pair<double, double>>> lines;
  // Both maxima start at 1 so that an empty or all-zero chart does not divide by zero.
  double right = 1;
  double top = 1;
  for (const Json& point : curves) {
    const double seconds = point["seconds"].get<double>();
    right = std::max(right, seconds);
    for (const auto& [id, value] : point["median"].items()) {
      // A resource missing from a sample adds no point, and its line runs straight between the
      // neighbouring ones.
      lines[id].push_back({seconds, value.get<double>()});
      top = std::max(top, value.get<double>());
    }
  }
  static const char* const Colours[] = {"#d9534f", "#5cb85c", "#4a90d9", "#f0ad4e", "#9b59b6", "#555"};
  std::string svg = fmt::format("<h3>Stock over time (median)</h3><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" "
                                "height=\"{}\">",
                                Width, Height);
  svg += fmt::format("<text x=\"4\" y=\"16\" font-size=\"11\">{:.0f}</text>", top);
  svg += fmt::format("<text x=\"{}\" y=\"{}\" font-size=\"11\" text-anchor=\"end\">{:.0f} min</text>", Width - 10,
                     Height - 8, right / 60);
  std::size_t colour = 0;
  for (const auto& [id, points] : lines) {
    std::string path;
    for (const auto& [seconds, value] : points) {
      // Maps time to x from 50 to 710 and amount to y from 230 up to 10. With a last sample at 600
      // seconds, one at 300 lands at x 380.
      path += fmt::format("{:.1f},{:.1f} ", Left + (Width - Left - 10) * seconds / right,
                          Height - Bottom - (Height - Bottom - 10) * value / top);
    }
    // Colours follow the sorted order of the resource ids and repeat from the seventh on. Two
    // charts give a resource the same colour only if it has the same place in both.
    const char* tint = Colours[colour % std::size(Colours)];
    svg += fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\" points=\"{}\"/>", tint, path);
    svg += fmt::format("<text x=\"{}\" y=\"{}\" font-size=\"11\" fill=\"{}\">{}</text>", Left + 10 + 70 * colour, Height - 8,
                       tint, Escape(id));
    ++colour;
  }
  return svg + "</svg>";
}

// Builds the charts and tables for one summary; ReportHtml calls it again for the compared tables.
// Location times are divided by 60 for display, so 90 seconds shows as 1.5, while attempts stay as
// they are.
std::string SummaryHtml(const Json& summary) {
  std::vector<std::tuple<std::string, double, double, double>> locations;
  std::string table = "<table><tr><th>Location</th><th>Runs completed</th><th>Min (min)</th><th>Median (min)</th><th>Max (min)</th></tr>";
  for (const Json& entry : summary["locations"]) {
    locations.emplace_back("Location " + std::to_string(entry["location"].get<int>()), entry["min"].get<double>() / 60,
                           entry["median"].get<double>() / 60, entry["max"].get<double>() / 60);
    table += fmt::format("<tr><td>{}</td><td>{}</td><td>{:.1f}</td><td>{:.1f}</td><td>{:.1f}</td></tr>",
                         entry["location"].get<int>(), entry["runs"].get<int>(), entry["min"].get<double>() / 60,
                         entry["median"].get<double>() / 60, entry["max"].get<double>() / 60);
  }
  table += "</table>";
  std::vector<std::tuple<std::string, double, double, double>> waves;
  for (const Json& entry : summary["waves"]) {
    waves.emplace_back(fmt::format("{}.{}", entry["location"].get<int>(), entry["wave"].get<int>()), entry["min"].get<double>(),
                       entry["median"].get<double>(), entry["max"].get<double>());
  }
  std::string stuck = "<table><tr><th>Location</th><th>Wave</th><th>Runs stuck there</th></tr>";
  for (const Json& entry : summary["stuck"]) {
    stuck += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td></tr>", entry["location"].get<int>(), entry["wave"].get<int>(),
                         entry["runs"].get<int>());
  }
  stuck += "</table>";
  return SpreadChart("Game time to complete each location", locations, "min") + table +
         SpreadChart("Attempts per wave (location.wave)", waves, "attempts") + StockChart(summary["stock"]) +
         "<h3>First wave not won within the limit</h3>" + stuck;
}

}  // namespace ReportDetail

using namespace ReportDetail;

// Leaves out Shard, since the parts of one sweep differ in exactly that. Seconds is compared
// exactly, which works between parsed reports because ReportJson rounded them all alike.
bool SimulationSetup::SameSweep(const SimulationSetup& other) const {
  return Version == other.Version && FirstSeed == other.FirstSeed && Runs == other.Runs && Seconds == other.Seconds &&
         Tables == other.Tables && CompareTables == other.CompareTables && Compare == other.Compare;
}

// Deals the seeds out in turn. With first seed 100, 10 runs and shard 2 of 3, i takes 1, 4 and 7,
// giving 101, 104 and 107. Shards 1 to count together cover each seed once. The index is 1-based
// and count must be at least 1 or the loop would not advance; ParseShard ensures both. A shard
// number above the number of runs gets no seeds.
std::vector<std::uint64_t> ShardSeeds(std::uint64_t firstSeed, int runs, int index, int count) {
  std::vector<std::uint64_t> seeds;
  for (int i = index - 1; i < runs; i += count) seeds.push_back(firstSeed + static_cast<std::uint64_t>(i));
  return seeds;
}

// Accepts "2/3" but not "/3", "2/", "0/3" or "4/3". "1/2/3" fails too, because the part after the
// first slash is not all digits. The outputs may already be written when the result is false, so
// use them only on true.
bool ParseShard(const std::string& text, int& index, int& count) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == text.size()) return false;
  const auto number = [](const std::string& part, int& out) {
    // Nine digits fit a 32-bit int, so stoi cannot throw. Empty parts were ruled out by the slash
    // checks above.
    if (part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(part);
    return true;
  };
  return number(text.substr(0, slash), index) && number(text.substr(slash + 1), count) && index >= 1 && index <= count;
}

// dump() without an indent keeps the result on a single line, and line breaks within strings are
// escaped.
std::string RunResultJson(const RunResult& result) { return RunJson(result).dump(); }

// Malformed text, missing keys and wrong types all end in the same catch. The error string is
// written only on failure.
std::optional<RunResult> ParseRunResultJson(const std::string& text, std::string& error) {
  try {
    return RunFromJson(Json::parse(text));
  } catch (const std::exception& problem) {
    error = problem.what();
    return std::nullopt;
  }
}

std::string ReportJson(const SimulationReport& report) {
  Json json = Json::object();
  const SimulationSetup& setup = report.Setup;
  json["version"] = setup.Version;
  json["firstSeed"] = setup.FirstSeed;
  json["runs"] = setup.Runs;
  json["seconds"] = Round3(setup.Seconds);
  json["tables"] = setup.Tables;
  // A missing shard key marks a whole report, which ParseReportJson reads back as an empty Shard.
  if (!setup.Shard.empty()) json["shard"] = setup.Shard;
  json["summary"] = Summary(report.Results);
  json["results"] = RunsJson(report.Results);
  if (setup.Compare) {
    Json compare = Json::object();
    compare["tables"] = setup.CompareTables;
    compare["summary"] = Summary(report.CompareResults);
    // Needs both summaries in place, so it must come after the lines that store them.
    compare["differences"] = Differences(json["summary"], compare["summary"]);
    compare["results"] = RunsJson(report.CompareResults);
    json["compare"] = compare;
  }
  return json.dump(2) + "\n";
}

// Reads the setup and the runs but not the summaries or differences, which ReportJson computes
// again. The presence of the compare key is what switches Compare on.
std::optional<SimulationReport> ParseReportJson(const std::string& text, std::string& error) {
  try {
    const Json json = Json::parse(text);
    SimulationReport report;
    report.Setup.Version = json.at("version").get<std::string>();
    report.Setup.FirstSeed = json.at("firstSeed").get<std::uint64_t>();
    report.Setup.Runs = json.at("runs").get<int>();
    report.Setup.Seconds = json.at("seconds").get<double>();
    report.Setup.Tables = json.at("tables").get<std::string>();
    if (json.contains("shard")) report.Setup.Shard = json.at("shard").get<std::string>();
    for (const Json& run : json.at("results")) report.Results.push_back(RunFromJson(run));
    if (json.contains("compare")) {
      report.Setup.Compare = true;
      report.Setup.CompareTables = json.at("compare").at("tables").get<std::string>();
      for (const Json& run : json.at("compare").at("results")) report.CompareResults.push_back(RunFromJson(run));
    }
    return report;
  } catch (const std::exception& problem) {
    error = std::string("not a simulation report: ") + problem.what();
    return std::nullopt;
  }
}

// Joins the shards of one sweep into a report equal in form to an unsharded one. It refuses an
// empty list, parts of different sweeps, repeated seeds and an incomplete set, so that no medians
// are drawn from a partial sweep.
std::optional<SimulationReport> MergeReports(const std::vector<SimulationReport>& parts, std::string& error) {
  if (parts.empty()) {
    error = "no reports to join";
    return std::nullopt;
  }
  SimulationReport whole;
  whole.Setup = parts.front().Setup;
  whole.Setup.Shard.clear();
  // Used once for the main results and once for the compared ones. The set of seen seeds is local
  // to each call because both lists hold the same seeds.
  const auto join = [&](std::vector<RunResult>& into, auto pick) {
    std::set<std::uint64_t> seen;
    for (const SimulationReport& part : parts) {
      for (const RunResult& run : pick(part)) {
        if (!seen.insert(run.Seed).second) {
          error = fmt::format("seed {} is in more than one report", run.Seed);
          return false;
        }
        into.push_back(run);
      }
    }
    // Shards interleave their seeds, so appending them leaves the runs out of order. Sorting makes
    // the result independent of the order in which the parts were given.
    std::sort(into.begin(), into.end(), [](const RunResult& a, const RunResult& b) { return a.Seed < b.Seed; });
    // Duplicates were refused above, so a wrong total means missing runs. Ten runs in three shards
    // split 4, 3 and 3; without the last one only 7 arrive and the join fails.
    if (static_cast<int>(into.size()) != whole.Setup.Runs) {
      error = fmt::format("the reports hold {} of the sweep's {} runs: a shard is missing", into.size(), whole.Setup.Runs);
      return false;
    }
    return true;
  };
  // Comes before the joins because they check against the run count of the first part, which holds
  // for the others only if the sweeps match.
  for (const SimulationReport& part : parts) {
    if (!part.Setup.SameSweep(whole.Setup)) {
      error = "the reports are of different sweeps (version, seeds, limit or tables differ)";
      return std::nullopt;
    }
  }
  if (!join(whole.Results, [](const SimulationReport& part) -> const std::vector<RunResult>& { return part.Results; })) {
    return std::nullopt;
  }
  // Comparing setups already ensured that either all parts have a comparison or none does.
  if (whole.Setup.Compare &&
      !join(whole.CompareResults, [](const SimulationReport& part) -> const std::vector<RunResult>& { return part.CompareResults; })) {
    return std::nullopt;
  }
  return whole;
}

// Goes through the JSON text, so the page shows the rounded figures of the report and needs no
// statistics of its own. Free text from the setup passes through Escape before it enters the page.
std::string ReportHtml(const SimulationReport& report) {
  const Json json = Json::parse(ReportJson(report));
  const SimulationSetup& setup = report.Setup;
  std::string page =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Mergecamp balance report</title><style>"
      "body{font-family:sans-serif;margin:2em;max-width:800px}table{border-collapse:collapse;margin:1em 0}"
      "td,th{border:1px solid #ccc;padding:2px 8px;text-align:right}</style></head><body>";
  page += fmt::format("<h1>Balance report</h1><p>Version {}, {} runs from seed {}, {:.0f} minutes of game time each, tables: {}.</p>",
                      Escape(setup.Version), setup.Runs, setup.FirstSeed, setup.Seconds / 60,
                      Escape(setup.Tables.empty() ? "shipped" : setup.Tables));
  if (!setup.Shard.empty()) page += "<p>Partial report: shard " + Escape(setup.Shard) + ".</p>";
  page += SummaryHtml(json["summary"]);
  if (setup.Compare) {
    // The key exists because ReportJson writes it under the same Compare flag.
    const Json& compare = json["compare"];
    page += "<h2>Compared with tables " + Escape(setup.CompareTables) + "</h2>";
    page += "<table><tr><th>Location</th><th>Median (min)</th><th>Compared (min)</th><th>Difference (min)</th></tr>";
    for (const Json& entry : compare["differences"]) {
      // Null marks a location that one side never completed and shows as a dash. A delta of -90
      // seconds shows as -1.5, meaning the compared tables were faster.
      const auto minutes = [](const Json& value) {
        return value.is_null() ? std::string("-") : fmt::format("{:.1f}", value.get<double>() / 60);
      };
      page += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>", entry["location"].get<int>(),
                          minutes(entry["median"]), minutes(entry["compareMedian"]), minutes(entry["delta"]));
    }
    page += "</table>" + SummaryHtml(compare["summary"]);
  }
  return page + "</body></html>\n";
}

}  // namespace Mergecamp
