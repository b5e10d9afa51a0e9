#pragma once
// SaveKiller: runs a program under ptrace with a seccomp filter that stops each of its threads at
// the entry of the calls a save pass makes (write to a file, fsync, rename), and kills it with
// SIGKILL at the first call of a chosen kind into its data folder once an arming time has passed.
// The call it stopped in never runs, so the kill lands exactly at that step of the save.
//
// Why not a kill from outside at a moment an inotify event gives: the events arrive after the
// call, and a whole save pass of the six small slots takes some tens of microseconds here, so an
// outside kill almost always lands after the pass (or in the next one) and the steps in between
// are reached only by luck. The program itself is left as it is: only its system calls are
// watched.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace KillRestartTests {

// The step of a save pass a kill is aimed at, in the order a slot goes through them.
enum class SavePoint {
  Anywhere,       // no step: killed at the arming time, wherever the run is
  BufferOpened,   // the first write into <slot>.buffer: the buffer exists and is empty
  BufferWritten,  // its fsync: the buffer is complete, not yet forced to the disk
  JournalWritten, // the fsync of Slots.journal: a pass of several slots, none renamed yet
  BufferClosed,   // renaming <slot>.slot to <slot>.backup: the buffer beside both old files
  TargetMoved,    // renaming the buffer to <slot>.slot: after a rotation the target is missing
  FolderSynced,   // a fsync of the folder after the renames
  TargetWritten,  // the first write into <slot>.slot itself, which only an unsafe save makes
};

std::string_view ToString(SavePoint point);

struct SaveKill {
  bool Landed = false;  // killed at the step (false: the deadline came first)
  int Status = 0;       // as waitpid gives it
  // The file of the call it was killed in (a rename's source) and, for renames, the destination.
  std::filesystem::path File;
  std::filesystem::path To;
};

class SaveKiller {
 public:
  // The filter and the register layout are those of x86-64 Linux.
  static bool Supported();

  // Starts argv[0] with argv and environment (stdin /dev/null, stdout and stderr into the two
  // files), kills it at the first call of `point` into `folder` after `arm`, or at `deadline`
  // after the start if none comes, and waits for its end.
  static SaveKill Run(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                      const std::filesystem::path& stdoutFile, const std::filesystem::path& stderrFile,
                      const std::filesystem::path& folder, SavePoint point, std::chrono::milliseconds arm,
                      std::chrono::milliseconds deadline);
};

}  // namespace KillRestartTests
