/*
 * Chooses between the simulate commands and a normal game and turns the result into an exit code.
 * The simulate test comes first because the game's parser defines no such commands; help and
 * version text goes to stdout, errors to stderr.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Runner.h"
#include "Simulate.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (Mergecamp::IsSimulateCommand(arguments)) {
    return Mergecamp::RunSimulateCommand(arguments, Mergecamp::Environment::FromProcess(argv[0]));
  }
  const auto parsed = Mergecamp::ParseCommandLine(arguments, Mergecamp::Environment::FromProcess(argv[0]));
  if (parsed.Action == Mergecamp::ParseResult::Outcome::Exit) {
    if (!parsed.Output.empty()) std::fputs(parsed.Output.c_str(), stdout);
    if (!parsed.Error.empty()) std::fprintf(stderr, "%s\n", parsed.Error.c_str());
    return parsed.ExitCode;
  }
  const auto outcome = Mergecamp::RunGame(parsed.Parsed);
  if (!outcome.Error.empty()) std::fprintf(stderr, "%s\n", outcome.Error.c_str());
  return outcome.ExitCode;
}
