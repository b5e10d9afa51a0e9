#pragma once
// The balance simulator's report: the runs' results, the figures a designer reads from them
// (per location the game time to complete, per wave the attempts, the stock over time, where
// runs got stuck) and, with a second set of tables, the same for it and the differences.
//
// The figures are computed from the list of runs alone, and the runs are kept in seed order,
// so a report joined from the partial reports of shards is the same report, byte for byte, as
// one run over all the seeds. Numbers are rounded to milliseconds before they are written, so
// the text does not depend on how the last bits of a sum fell.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SimulatedRun.h"

namespace Mergecamp {

struct SimulationSetup {
  std::string Version;
  std::uint64_t FirstSeed = 0;
  int Runs = 0;
  double Seconds = 0;
  // As given on the command line ("" for the shipped tables).
  std::string Tables;
  std::string CompareTables;
  bool Compare = false;
  // "K/N" for a partial report; empty for a whole one.
  std::string Shard;

  bool SameSweep(const SimulationSetup& other) const;
};

struct SimulationReport {
  SimulationSetup Setup;
  std::vector<RunResult> Results;
  std::vector<RunResult> CompareResults;
};

// The seeds of shard `index` (1-based) of `count`: every count-th seed from the index-th on.
std::vector<std::uint64_t> ShardSeeds(std::uint64_t firstSeed, int runs, int index, int count);
// "K/N" with 1 <= K <= N; false for anything else.
bool ParseShard(const std::string& text, int& index, int& count);

std::string ReportJson(const SimulationReport& report);
// Empty error on success.
std::optional<SimulationReport> ParseReportJson(const std::string& text, std::string& error);
// Joins partial reports of one sweep into the whole; an error when they are of different
// sweeps, overlap, or leave seeds out.
std::optional<SimulationReport> MergeReports(const std::vector<SimulationReport>& parts, std::string& error);
// A self-contained page with the figures as tables and inline SVG charts.
std::string ReportHtml(const SimulationReport& report);

// One run's result as a JSON line (what a child process prints) and back.
std::string RunResultJson(const RunResult& result);
std::optional<RunResult> ParseRunResultJson(const std::string& text, std::string& error);

}  // namespace Mergecamp
