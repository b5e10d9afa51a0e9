#pragma once
// The balance simulator's commands:
//   simulate --runs N --seed S --seconds LIMIT --report PATH [--tables DIR] [--compare DIR]
//            [--shard K/N] [--jobs J] [--keep-saves DIR] [--content DIR]
//   simulate-merge PART.json... --report PATH
// Each play-through runs in a child process of this same executable (the hidden
// "simulate-run" command, which prints its result as one JSON line): a crash or a leak in one
// run cannot touch the others, the runs use the machine's cores without sharing any state, and
// a child is what a batch system would start anyway. Reports go to PATH.json and PATH.html.

#include <string>
#include <vector>

#include "CommandLine.h"

namespace Mergecamp {

// arguments: argv without the program name; true when the first is a simulator command.
bool IsSimulateCommand(const std::vector<std::string>& arguments);
// Runs it; the exit code (0 done, 1 a run or file failed, 2 a bad command line).
int RunSimulateCommand(const std::vector<std::string>& arguments, const Environment& environment);

}  // namespace Mergecamp
