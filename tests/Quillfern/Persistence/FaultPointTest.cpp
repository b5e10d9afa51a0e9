// Every file operation of two save passes fails in turn, in every way a device or the process
// can fail, from good files and from damaged targets with good backups. After each case a
// fresh load must find every slot in a state that was really saved, no older than the last
// save that finished, and saving must go on once a passing fault has passed.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

#include "FakeFileSystem.h"
#include "PersistenceTestSupport.h"

namespace {

using namespace PersistenceTest;
using Fault = FakeFileSystem::Fault;

const std::filesystem::path Folder = "/save";

enum class Start { GoodFiles, DamagedTargets };

// Slots with collections get a target that fails part-way, after its items are read (the
// economy one with an item its backup lacks); the others get a cut-off file.
std::string Damaged(const std::string& key) {
  if (key == "Battle" || key == "Progress") return FileOf(key, 7).substr(0, 20);
  std::string text = FileOf(key, 7);
  const std::size_t version = text.rfind("\"#\": 0");
  text.replace(version, 6, "\"#\": \"x\"");
  if (key == "Economy") text.replace(text.find("\"Resources\": {"), 14, "\"Resources\": {\"wood\": 1,");
  return text;
}

void Prepare(FakeFileSystem& files, Start start) {
  for (const std::string& key : SlotKeys()) {
    if (start == Start::GoodFiles) {
      files.Put(Folder / (key + ".slot"), FileOf(key, 2));
      files.Put(Folder / (key + ".backup"), FileOf(key, 1));
    } else {
      files.Put(Folder / (key + ".slot"), Damaged(key));
      files.Put(Folder / (key + ".backup"), FileOf(key, 2));
    }
  }
}

bool Dies(Fault kind) {
  return kind == Fault::Die || kind == Fault::PowerLoss || kind == Fault::PowerLossKeepingEntries;
}

const char* NameOf(Fault kind) {
  switch (kind) {
    case Fault::Die: return "process dies";
    case Fault::PowerLoss: return "power loss";
    case Fault::PowerLossKeepingEntries: return "power loss keeping folder entries";
    case Fault::DeviceError: return "EIO once";
    case Fault::DiskFullOnce: return "ENOSPC once";
    case Fault::DiskFullForever: return "ENOSPC from then on";
    default: return "other";
  }
}

struct Outcome {
  std::vector<std::string> Problems;
  bool Struck = false;  // the fault happened within the passes
  int FromBackup = 0;  // slots the reload read from their backup
};

SessionOptions On(const std::shared_ptr<FakeFileSystem>& files) {
  SessionOptions options;
  options.Files = files;
  return options;
}

// One case: load, two passes with the fault armed at `step` (counted from the first pass),
// a third pass once a passing fault is gone, then a new process loads and saves again.
Outcome Run(Start start, Fault kind, int step) {
  Outcome outcome;
  auto files = std::make_shared<FakeFileSystem>();
  Prepare(*files, start);
  std::array<int, 6> finished{};
  finished.fill(2);
  int attempted = 2;
  {
    Session session(Folder, On(files));
    if (session.Stamps() != std::vector<int>(6, 2)) outcome.Problems.push_back("the starting files did not load");
    files->Arm(kind, step);
    bool leftDirty = false;
    const auto pass = [&] {
      session.Pass();
      if (files->Dead()) return;
      for (std::size_t i = 0; i < SlotKeys().size(); ++i) {
        const bool dirty = session.State().Find(SlotKeys()[i])->IsDirty(0);
        leftDirty = leftDirty || dirty;
        if (!dirty) finished[i] = session.Slot(SlotKeys()[i]).StampOf();
      }
    };
    for (const int n : {3, 4}) {
      if (files->Dead()) break;
      session.StampAll(n);
      attempted = n;
      pass();
    }
    outcome.Struck = step < files->Steps() || files->Dead();
    const bool diskFull = kind == Fault::DiskFullOnce || kind == Fault::DiskFullForever;
    if (diskFull && leftDirty && session.Errors.empty()) outcome.Problems.push_back("a full disk was not reported");
    if (!Dies(kind)) {
      files->Disarm();
      pass();
      if (leftDirty && session.Stamps() != std::vector<int>(6, 4)) outcome.Problems.push_back("memory changed");
    }
  }

  files->Revive();
  Session reader(Folder, On(files));
  for (const auto& message : reader.Log.Of(Engine::LogType::Log)) {
    if (message.starts_with("LocalDistributor: loading /") && message.ends_with(".backup")) ++outcome.FromBackup;
  }
  for (std::size_t i = 0; i < SlotKeys().size(); ++i) {
    const int loaded = reader.Slot(SlotKeys()[i]).StampOf();
    std::ostringstream problem;
    if (loaded < 0) {
      problem << SlotKeys()[i] << " loaded a mix of files";
    } else if (loaded < finished[i]) {
      problem << SlotKeys()[i] << " lost a finished save: loaded " << loaded << ", saved " << finished[i];
    } else if (loaded > attempted) {
      problem << SlotKeys()[i] << " loaded a state never written: " << loaded;
    } else if (!Dies(kind) && loaded != 4) {
      problem << SlotKeys()[i] << " did not save again after the fault: loaded " << loaded;
    }
    if (!problem.str().empty()) outcome.Problems.push_back(problem.str());
  }
  // A pass changes its slots together (a location's end changes most of them at once), so a
  // stop anywhere in it must load all of them from the same pass, or the game resumes in a
  // state it never was in.
  if (Dies(kind)) {
    const std::vector<int> stamps = reader.Stamps();
    if (std::adjacent_find(stamps.begin(), stamps.end(), std::not_equal_to<>()) != stamps.end()) {
      std::ostringstream problem;
      problem << "the slots loaded from different passes:";
      for (const int stamp : stamps) problem << " " << stamp;
      outcome.Problems.push_back(problem.str());
    }
  }
  // The new process saves over whatever the fault left behind.
  reader.StampAll(5);
  reader.Pass();
  Session again(Folder, On(files));
  if (again.Stamps() != std::vector<int>(6, 5)) outcome.Problems.push_back("the next run could not save");
  return outcome;
}

// Steps of the two passes when nothing fails.
int PassSteps(Start start) {
  auto files = std::make_shared<FakeFileSystem>();
  Prepare(*files, start);
  Session session(Folder, On(files));
  files->Arm(Fault::None, 0);
  session.StampAll(3);
  session.Pass();
  session.StampAll(4);
  session.Pass();
  return files->Steps();
}

void Enumerate(Start start) {
  const int steps = PassSteps(start);
  ASSERT_GT(steps, 60) << "six slots, two passes";
  int cases = 0;
  int struck = 0;
  int fromBackup = 0;
  std::vector<std::string> failures;
  for (const Fault kind : {Fault::Die, Fault::PowerLoss, Fault::PowerLossKeepingEntries, Fault::DeviceError,
                           Fault::DiskFullOnce, Fault::DiskFullForever}) {
    for (int step = 0; step < steps; ++step) {
      const Outcome outcome = Run(start, kind, step);
      ++cases;
      struck += outcome.Struck ? 1 : 0;
      fromBackup += outcome.FromBackup;
      for (const auto& problem : outcome.Problems) {
        failures.push_back(std::string(NameOf(kind)) + " at step " + std::to_string(step) + ": " + problem);
      }
    }
  }
  std::cout << "fault points: " << steps << " steps x 6 kinds = " << cases << " cases, " << struck
             << " struck inside the passes, " << fromBackup << " slots reloaded from a backup, " << failures.size()
            << " problems\n";
  for (std::size_t i = 0; i < failures.size() && i < 20; ++i) ADD_FAILURE() << failures[i];
  EXPECT_TRUE(failures.empty()) << failures.size() << " problems";
}

TEST(FaultPoints, FromGoodFiles) { Enumerate(Start::GoodFiles); }

TEST(FaultPoints, FromDamagedTargetsWithGoodBackups) { Enumerate(Start::DamagedTargets); }

}  // namespace
