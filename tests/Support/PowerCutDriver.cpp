// The saving driver of scripts/powercut.sh: a headless run of the game's persistence that
// changes its six slots every frame and saves once a second, as a player's game does.
//
//   powercut-driver save FOLDER PROGRESS KILL_AT   save until the KILL_AT-th file operation
//                                                  after loading, then SIGKILL itself there
//   powercut-driver check FOLDER PROGRESS          load FOLDER and judge it against PROGRESS
//
// The driver kills itself inside a file operation so that every trial ends mid-save, which an
// outside kill at a random moment would hit only a few times in a hundred. PROGRESS lives off
// the cut disk and says which frame the last finished save pass wrote ("finished F"), and which
// frame the pass under way was writing ("started S"). check prints one line "slots=6
// unreadable=U lost=L ..." (U: slots whose files could not be read at all, L: slots older than
// F, so more than one save period lost), then the load's exception lines, and exits 0.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Engine/IO/PosixFileSystem.h"
#include "Quillfern/Persistence/PersistenceTestSupport.h"

namespace PowerCutDriver {

using namespace PersistenceTest;

// The real file system, counting the operations that change the disk; at the chosen one the
// process dies as a power cut would take it, before the operation runs.
class Doomed final : public Engine::FileSystem {
 public:
  explicit Doomed(long killAt) : left(killAt) {}
  std::error_code List(const std::filesystem::path& folder, std::vector<std::string>& names) override {
    return real.List(folder, names);
  }
  std::error_code Read(const std::filesystem::path& file, std::string& bytes) override { return real.Read(file, bytes); }
  std::error_code Write(const std::filesystem::path& file, std::string_view bytes, bool sync) override {
    Tick();
    return real.Write(file, bytes, sync);
  }
  std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    Tick();
    return real.Rename(from, to);
  }
  std::error_code ReplaceWithBackup(const std::filesystem::path& source, const std::filesystem::path& target,
                                    const std::filesystem::path& backup) override {
    Tick();
    return real.ReplaceWithBackup(source, target, backup);
  }
  std::error_code Delete(const std::filesystem::path& file) override {
    Tick();
    return real.Delete(file);
  }
  std::error_code CreateDirectories(const std::filesystem::path& folder) override {
    return real.CreateDirectories(folder);
  }
  std::error_code SyncDirectory(const std::filesystem::path& folder) override {
    Tick();
    return real.SyncDirectory(folder);
  }
  std::error_code LastWriteTime(const std::filesystem::path& file, Clock::time_point& time) override {
    return real.LastWriteTime(file, time);
  }
  std::error_code Exists(const std::filesystem::path& file, bool& exists) override { return real.Exists(file, exists); }

 private:
  void Tick() {
    if (--left <= 0) ::kill(::getpid(), SIGKILL);
  }
  long left;
  Engine::PosixFileSystem real;
};

// PROGRESS is replaced whole, so a reader never sees half of it.
void Report(const std::filesystem::path& progress, int finished, int started) {
  const std::filesystem::path scratch = progress.string() + ".new";
  {
    std::ofstream out(scratch, std::ios::trunc);
    out << "finished " << finished << "\nstarted " << started << "\n";
  }
  std::filesystem::rename(scratch, progress);
}

bool ReadProgress(const std::filesystem::path& progress, int& finished, int& started) {
  std::ifstream in(progress);
  std::string word;
  return static_cast<bool>(in >> word >> finished >> word >> started);
}

int Save(const std::filesystem::path& folder, const std::filesystem::path& progress, long killAt) {
  SessionOptions options;
  options.SavePeriod = 1.0;
  options.Files = std::make_shared<Doomed>(killAt);
  Session session(folder, options);
  // The last run may have died part-way through a pass, so the slots can hold different
  // frames: every one holds at least the oldest, and nothing newer than the newest was written.
  const std::vector<int> loaded = session.Stamps();
  int frame = *std::max_element(loaded.begin(), loaded.end());
  int finished = std::max(0, *std::min_element(loaded.begin(), loaded.end()));
  int started = frame;
  Report(progress, finished, started);
  auto nextSave = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (;;) {
    ++frame;
    session.StampAll(frame);
    if (std::chrono::steady_clock::now() >= nextSave) {
      started = frame;
      Report(progress, finished, started);
      session.Errors.clear();
      session.Pass();
      if (!session.Errors.empty()) {
        std::cerr << "powercut-driver: a save pass failed\n";
        return 2;
      }
      finished = frame;
      Report(progress, finished, started);
      nextSave += std::chrono::seconds(1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
}

int Check(const std::filesystem::path& folder, const std::filesystem::path& progress) {
  int finished = 0;
  int started = 0;
  if (!ReadProgress(progress, finished, started)) {
    std::cerr << "powercut-driver: no progress in " << progress << "\n";
    return 2;
  }
  // A load only: a session saves nothing until asked.
  Session session(folder);
  const auto failures = session.Log.Of(Engine::LogType::Exception);
  int unreadable = 0;
  int lost = 0;
  for (const int stamp : session.Stamps()) {
    // -1: contents that match no state ever written; 0 once something was saved: a new slot,
    // because neither its target nor its backup could be read. Otherwise it must be a frame a
    // pass wrote.
    if (stamp < 0 || stamp > started || (stamp == 0 && finished > 0)) {
      ++unreadable;
    } else if (stamp < finished) {
      ++lost;
    }
  }
  std::cout << "slots=" << session.Stamps().size() << " unreadable=" << unreadable << " lost=" << lost
            << " finished=" << finished << " started=" << started << " load_errors=" << failures.size() << "\n";
  for (const auto& failure : failures) std::cout << "  " << failure << "\n";
  return 0;
}

}  // namespace PowerCutDriver

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "save" && argc == 5) return PowerCutDriver::Save(argv[2], argv[3], std::stol(argv[4]));
  if (mode == "check" && argc == 4) return PowerCutDriver::Check(argv[2], argv[3]);
  std::cerr << "usage: powercut-driver save FOLDER PROGRESS KILL_AT | check FOLDER PROGRESS\n";
  return 2;
}
