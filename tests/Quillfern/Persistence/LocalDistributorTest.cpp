/*
 * Follows slots to disk and back through LocalDistributor, including passes that fail or stop half
 * way. New contents go into a .buffer file first; then the .slot target becomes the .backup and
 * the buffer becomes the target. A Session loads the folder when it is built, Stamp changes a
 * slot, Pass saves, and a second Session shows what a later run would read. The stamp number tells
 * which file a slot came from. LocalFolder tests use a real temporary folder, where writing
 * happens on a worker and FinishSaving waits for it; most failure tests use FakeFileSystem, where
 * a chosen step can be made to fail.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "FakeFileSystem.h"
#include "PersistenceTestSupport.h"

namespace {

using namespace PersistenceTest;
namespace fs = std::filesystem;
using Quillfern::Persistence::Distributor;
using Quillfern::Persistence::LocalDistributor;
using Fault = FakeFileSystem::Fault;
using Error = Distributor::Error;

// A file that is missing or cannot be opened gives an empty string, so a comparison fails with a
// readable difference and nothing is thrown.
std::string ReadFile(const fs::path& path) {
  std::ifstream input(path, std::ios::binary);
  std::ostringstream text;
  text << input.rdbuf();
  return text.str();
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before the
// next line runs. An existing file is replaced.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A directory iterator promises no order, so the names are sorted before tests compare them with a
// fixed list.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own folder.
class LocalFolder : public testing::Test {
 protected:
  fs::path Path(const std::string& name) const { return folder.Path() / name; }
  TempFolder folder;
};

TEST_F(LocalFolder, TheTargetIsLoadedAndItsBackupLeftAlone) {
  // The target and the backup carry different stamps, so the number that was loaded shows which
  // file was read.
  WriteFile(Path("Progress.slot"), FileOf("Progress", 2));
  WriteFile(Path("Progress.backup"), FileOf("Progress", 1));
  Session session(folder.Path());
  EXPECT_EQ(session.Slot("Progress").StampOf(), 2);
  EXPECT_TRUE(session.Log.Contains("LocalDistributor: loading " + Path("Progress.slot").string()));
  EXPECT_FALSE(session.Log.Mentions("loading " + Path("Progress.backup").string()));
}

TEST_F(LocalFolder, ADamagedTargetIsLoggedAndTheBackupLoaded) {
  // The text stops before its value, as after an interrupted write. The parser's error is logged,
  // and loading goes on with the backup.
  WriteFile(Path("Progress.slot"), "{\"CurrentWave\": ");
  WriteFile(Path("Progress.backup"), FileOf("Progress", 1));
  Session session(folder.Path());
  EXPECT_EQ(session.Slot("Progress").StampOf(), 1);
  EXPECT_TRUE(session.Log.Mentions("Exception 'parse_error' occurred while deserializing Progress: "));
  EXPECT_TRUE(session.Log.Contains("LocalDistributor: loading " + Path("Progress.backup").string()));
}

TEST_F(LocalFolder, ABufferAloneIsNeverRead) {
  // A buffer alone may be a write that never finished. Even though this one is whole, it must not
  // be taken: the slot stays new with stamp 0.
  WriteFile(Path("Progress.buffer"), FileOf("Progress", 3));
  Session session(folder.Path());
  EXPECT_EQ(session.Slot("Progress").StampOf(), 0);
  EXPECT_FALSE(session.Log.Mentions("Progress.buffer"));
}

// A pass of several slots that stopped among its renames is finished by the next load from
// its journal, so both slots load from the same pass; a journal cut short (no "end") came
// before any rename and is dropped, as is one naming a file outside the folder.
TEST_F(LocalFolder, AJournalIsFinishedAtLoadOnlyWhenWhole) {
  const std::string finished = "LocalDistributor: finished an interrupted save pass: ";
  const std::string dropped = "LocalDistributor: dropped the journal of a save pass cut short before its renames";
  struct Case {
    const char* Name;
    std::string Journal;
    bool EconomyRenamed;  // the stop came after Economy's rename
    int Loaded;           // the stamp both slots load
    std::string Logged;
  };
  // A "rotate" line stands for both renames of a slot, target to backup and buffer to target; a
  // "rename" line leaves the target unrotated. The number in the log counts the slots that still
  // had to be moved: with Economy already renamed before the stop, only Progress is left and the
  // line says 1. In the dropped cases both slots load stamp 2 from their old targets.
  const std::vector<Case> cases = {
      {"whole, nothing renamed", "rotate Economy\nrotate Progress\nend\n", false, 3, finished + "2 slots"},
      {"whole, one renamed", "rotate Economy\nrotate Progress\nend\n", true, 3, finished + "1 slots"},
      {"whole, targets not rotated", "rename Economy\nrename Progress\nend\n", false, 3, finished + "2 slots"},
      {"cut short", "rotate Economy\nrotate Progr", false, 2, dropped},
      {"no end line", "rotate Economy\nrotate Progress\n", false, 2, dropped},
      {"a name outside the folder", "rotate ../Economy\nrotate Progress\nend\n", false, 2, dropped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share one temporary folder, so it is emptied and rebuilt for each of them.
    fs::remove_all(folder.Path());
    fs::create_directories(folder.Path() / "inner");
    const fs::path inner = folder.Path() / "inner";
    for (const std::string key : {"Economy", "Progress"}) {
      // Targets hold 2, backups 1 and buffers 3. Loading 3 therefore means the journal was carried
      // out, and 2 means it was dropped.
      WriteFile(inner / (key + ".slot"), FileOf(key, 2));
      WriteFile(inner / (key + ".backup"), FileOf(key, 1));
      WriteFile(inner / (key + ".buffer"), FileOf(key, 3));
    }
    // This is the file that "../Economy" in a journal would reach. Its stamp 4 is used nowhere
    // else, so a rename or load from outside the folder would show.
    WriteFile(folder.Path() / "Economy.buffer", FileOf("Economy", 4));
    // Carries out Economy's two renames by hand, in the same order as a pass, to give the state
    // after a stop between the two slots.
    if (c.EconomyRenamed) {
      fs::rename(inner / "Economy.slot", inner / "Economy.backup");
      fs::rename(inner / "Economy.buffer", inner / "Economy.slot");
    }
    WriteFile(inner / "Slots.journal", c.Journal);
    Session session(inner);
    EXPECT_EQ(session.Slot("Economy").StampOf(), c.Loaded);
    EXPECT_EQ(session.Slot("Progress").StampOf(), c.Loaded);
    EXPECT_TRUE(session.Log.Contains(c.Logged));
    EXPECT_FALSE(fs::exists(inner / "Slots.journal")) << "the journal is gone after the load";
    // Nothing outside the folder was renamed or read.
    EXPECT_FALSE(fs::exists(folder.Path() / "Economy.slot"));
    EXPECT_EQ(ReadFile(folder.Path() / "Economy.buffer"), FileOf("Economy", 4));
  }
}

TEST_F(LocalFolder, AnUnregisteredSlotTypeIsLoggedAndTheOtherFilesStillLoad) {
  // No slot type is registered under the name Castle. The contents are fine, so it is the file
  // name alone that makes this one fail.
  WriteFile(Path("Castle.slot"), FileOf("Progress", 5));
  WriteFile(Path("Progress.slot"), FileOf("Progress", 5));
  WriteFile(Path("Tutorial.slot"), FileOf("Tutorial", 4, true));
  // Another extension: the file is passed over without a log line, as the exact list of exceptions
  // below shows.
  WriteFile(Path("notes.txt"), "not a slot");
  Session session(folder.Path());
  EXPECT_EQ(session.Slot("Progress").StampOf(), 5);
  EXPECT_EQ(session.Slot("Tutorial").StampOf(), 4);
  EXPECT_EQ(session.Log.Of(Engine::LogType::Exception), std::vector<std::string>{"Slot (Castle)Castle cannot be deserialized"});
  // The unknown file adds no slot; the state keeps its six registered ones.
  EXPECT_EQ(session.State().Count(), 6u);
}

TEST_F(LocalFolder, AFirstSaveLeavesOnlyTheTargetAndASecondKeepsTheFirstAsBackup) {
  Session session(folder.Path());
  EXPECT_TRUE(FilesIn(folder.Path()).empty()) << "nothing changed, nothing written";
  session.Slot("Progress").Stamp(1);
  session.Pass();
  // There was no target to rotate yet, so the first pass makes no backup, and the buffer is gone
  // because it was renamed.
  EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"Progress.slot"});
  const std::string first = ReadFile(Path("Progress.slot"));
  EXPECT_EQ(first, FileOf("Progress", 1));
  EXPECT_TRUE(session.Log.Contains("LocalDistributor: 1 slots are saved"));

  session.Slot("Progress").Stamp(2);
  session.Pass();
  EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"Progress.backup", "Progress.slot"}));
  // The backup is the old target byte for byte, moved and not written again.
  EXPECT_EQ(ReadFile(Path("Progress.backup")), first);
  EXPECT_EQ(ReadFile(Path("Progress.slot")), FileOf("Progress", 2));
}

TEST_F(LocalFolder, SecureSavesAreReadBack) {
  SessionOptions options;
  options.Secure = true;
  {
    // The writer lives in its own block, so it is gone before the reader opens the folder.
    Session session(folder.Path(), options);
    session.StampAll(6);
    session.Pass();
  }
  EXPECT_EQ(static_cast<std::uint8_t>(ReadFile(Path("Economy.slot")).front()), 0x5D);
  // The reader runs with default options and not with Secure set: the form is recognised from the
  // file. The expected vector is six slots with stamp 6 each, count first and value second.
  Session reader(folder.Path());
  EXPECT_EQ(reader.Stamps(), std::vector<int>(6, 6));
}

TEST_F(LocalFolder, TheLocalChannelClearsOnlyItsOwnBit) {
  Session session(folder.Path());
  auto& slot = *session.State().Find("Battle");
  // Without an argument SetDirty sets all eight bits, one for each channel. The local channel is
  // bit 0; clearing another one would make its channel miss the change.
  slot.SetDirty();
  session.Pass();
  EXPECT_FALSE(slot.IsDirty(0));
  for (int bit = 1; bit < 8; ++bit) EXPECT_TRUE(slot.IsDirty(bit)) << bit;
}

TEST_F(LocalFolder, ExtensionsAndPaths) {
  Engine::Application app(Engine::ApplicationSettings{});
  LogCapture log(app.GetLogger());
  // The extension is given without its dot here and with it in other tests; both lead to ".slot".
  LocalDistributor distributor(app, 1.0, "slot", folder.Path());
  EXPECT_EQ(distributor.GetFileExtension(LocalDistributor::FileIntent::Target), ".slot");
  EXPECT_EQ(distributor.GetFileExtension(LocalDistributor::FileIntent::Backup), ".backup");
  EXPECT_EQ(distributor.GetFileExtension(LocalDistributor::FileIntent::Buffer), ".buffer");
  try {
    // The cast makes a value outside the enumeration, which has to be answered with an exception
    // and not with some extension.
    distributor.GetFileExtension(static_cast<LocalDistributor::FileIntent>(7));
    FAIL() << "no exception";
  } catch (const std::out_of_range& failure) {
    EXPECT_STREQ(failure.what(), "FileIntent 7");
  }
  EXPECT_EQ(distributor.GetPath("Economy_Home", LocalDistributor::FileIntent::Backup), Path("Economy_Home.backup"));
  // Asks for the same path a second time. The log below holds a single line, so a path is reported
  // on first use only.
  distributor.GetPath("Economy_Home", LocalDistributor::FileIntent::Backup);
  EXPECT_EQ(log.Of(Engine::LogType::Log),
            std::vector<std::string>{"LocalDistributor: Path for Economy_Home/Backup is '" +
                                     Path("Economy_Home.backup").string() + "'"});
}

TEST(LocalDistributorFolder, DefaultsToThePersistentDataFolderAndCreatesIt) {
  TempFolder folder;
  Engine::ApplicationSettings settings;
  settings.DataDir = folder.Path() / "data" / "saves";
  Engine::Application app(settings);
  // A folder name of nothing but blanks counts as no name, so the data folder from the settings is
  // used. Both of its levels, data and saves, are missing and get created.
  LocalDistributor distributor(app, 1.0, ".slot", "  ");
  EXPECT_EQ(distributor.Folder(), settings.DataDir);
  EXPECT_TRUE(fs::is_directory(settings.DataDir));
}

TEST(LocalDistributorFolder, AFolderThatCannotBeMadeIsLoggedAndEverySlotStartsNew) {
  TempFolder folder;
  // A file stands where a folder is needed, so creating the folder fails for any user, even root,
  // whom permissions would not stop.
  WriteFile(folder.Path() / "file", "in the way");
  Session session(folder.Path() / "file" / "saves");
  EXPECT_TRUE(session.Log.Mentions("Cannot create folder '"));
  EXPECT_TRUE(session.Log.Mentions("Cannot list '"));
  // Failing to make or list the folder does not stop the start: the storage is ready, and the six
  // slots keep stamp 0.
  EXPECT_TRUE(session.Storage->IsInitialized());
  EXPECT_EQ(session.Stamps(), std::vector<int>(6, 0));
}

TEST_F(LocalFolder, TheLoopSavesAfterLoadingThenOncePerPeriod) {
  SessionOptions options;
  // With a period of one second, the first half-second step must not write and the second one
  // must.
  options.SavePeriod = 1.0;
  Session session(folder.Path(), options);
  EXPECT_TRUE(session.Log.Contains("LocalDistributor: loop is started"));
  EXPECT_TRUE(session.Log.Contains("LocalDistributor: state is loaded"));
  EXPECT_TRUE(session.Distributor->IsLooping());
  session.Slot("Progress").Stamp(1);
  // The real file system writes on a worker: each check first sees any pass in flight through.
  session.App.Step(0.5f);
  session.Distributor->FinishSaving();
  EXPECT_FALSE(fs::exists(Path("Progress.slot")));
  session.App.Step(0.5f);
  session.Distributor->FinishSaving();
  EXPECT_EQ(ReadFile(Path("Progress.slot")), FileOf("Progress", 1));
  // An idle period writes nothing.
  session.Log.Clear();
  session.App.Step(1.0f);
  session.Distributor->FinishSaving();
  EXPECT_FALSE(session.Log.Mentions("slots are saved"));
}

TEST_F(LocalFolder, StartingAgainCancelsTheRunningLoop) {
  Session session(folder.Path());
  // The Session has already started the loop, so this is the second start. The old loop ends with
  // a cancellation message, and exactly one warning is logged for it.
  session.Distributor->Start();
  session.App.Step(0.1f);
  EXPECT_TRUE(session.Log.Contains("LocalDistributor: loop is stopped: The operation was canceled."));
  EXPECT_TRUE(session.Distributor->IsLooping());
  EXPECT_EQ(session.Log.Of(Engine::LogType::Warning).size(), 1u);
}

TEST_F(LocalFolder, QuittingMakesALastPass) {
  Session session(folder.Path());
  session.Slot("Merge").Stamp(3);
  // Neither Pass nor Step is called, so the file the reader finds can only come from the handler
  // of the quitting event.
  session.App.Quitting.Invoke();
  Session reader(folder.Path());
  EXPECT_EQ(reader.Slot("Merge").StampOf(), 3);
}

// Delete leaves the backups, and the reload takes them into new slots (nothing of what memory
// held stays); the targets are written again from them at once.
TEST_F(LocalFolder, DeleteRemovesTheTargetsAndLoadsTheBackupsIntoNewSlots) {
  Session session(folder.Path());
  // Two passes leave stamp 2 in the targets and stamp 1 in the backups, so the stamp 1 expected
  // below can come from the backups alone.
  for (const int n : {1, 2}) {
    session.Slot("Progress").Stamp(n);
    session.Slot("Merge").Stamp(n);
    session.Pass();
  }
  // A leftover buffer must neither be loaded nor stay behind; the list of files below no longer
  // has it.
  WriteFile(Path("Progress.buffer"), "stale");
  session.Distributor->Delete();
  // Delete leaves the reload to the loop, so a step is needed before the results are there.
  // FinishSaving then waits for the targets to be written again.
  session.App.Step(0.1f);
  session.Distributor->FinishSaving();
  EXPECT_TRUE(session.Distributor->IsLooping());
  EXPECT_TRUE(session.Log.Contains("LocalDistributor: loading " + Path("Progress.backup").string()));
  EXPECT_EQ(session.Slot("Progress").StampOf(), 1);
  EXPECT_EQ(session.Slot("Merge").StampOf(), 1) << "the backup's cells alone";
  EXPECT_EQ(FilesIn(folder.Path()),
            (std::vector<std::string>{"Merge.backup", "Merge.slot", "Progress.backup", "Progress.slot"}));
  EXPECT_EQ(ReadFile(Path("Progress.slot")), FileOf("Progress", 1));
  EXPECT_EQ(ReadFile(Path("Merge.slot")), FileOf("Merge", 1));
  EXPECT_EQ(ReadFile(Path("Progress.backup")), FileOf("Progress", 1));
}

// A second load and a restarted loop read the files into new contents: what memory held and did
// not save is gone, lists are not appended to, and callers keep the slot objects they hold.
TEST_F(LocalFolder, EveryLoadStartsFromNewSlots) {
  WriteFile(Path("Merge.slot"), FileOf("Merge", 2));
  WriteFile(Path("Economy.slot"), FileOf("Economy", 3));
  Session session(folder.Path());
  auto* merge = session.State().Get<MergeSlot>();
  // The stamps in the order in which Stamps lists the slots: Economy 3, Merge 2 and four slots
  // without files.
  const std::vector<int> onDisk{3, 2, 0, 0, 0, 0};
  ASSERT_EQ(session.Stamps(), onDisk);

  // Two ways to the same reload. The lambdas capture by reference, so they act on the session of
  // this test.
  const std::pair<std::string, std::function<void()>> reloads[] = {
      {"a second load", [&] { session.Distributor->Load(); }},
      {"a restarted loop",
       [&] {
         session.Distributor->Start();
         session.App.Step(0.1f);
       }},
  };
  for (const auto& [name, reload] : reloads) {
    // Tycoon has no file, so its stamp has to fall back to 0. The extra cell in Merge has to
    // vanish too; if lists were appended to, its stamp would no longer match the file.
    session.Slot("Tycoon").Stamp(5);
    merge->Cells.Add(40);
    reload();
    EXPECT_EQ(session.Stamps(), onDisk) << name;
    // The address stays the same: the contents are replaced inside the existing object, so
    // pointers that callers got from Get remain valid after a reload.
    EXPECT_EQ(session.State().Get<MergeSlot>(), merge) << name;
    EXPECT_EQ(session.State().Count(), 6u) << name;
  }
  // The bit is cleared first, so that only the Add on the next line can set it again.
  merge->UnsetDirty(0);
  merge->Cells.Add(9);
  EXPECT_TRUE(merge->IsDirty(0)) << "a renewed slot marks itself dirty as before";
}

// Sets up Storage by hand, with FragileSlot and ProgressSlot as its only slots. The period of 1000
// seconds keeps the loop out of the way, so the files change through the explicit SavePass calls.
TEST_F(LocalFolder, ASlotThatCannotBeSerialisedLeavesItsFilesAndStaysDirty) {
  Engine::Application app(Engine::ApplicationSettings{});
  LogCapture log(app.GetLogger());
  Quillfern::Persistence::Storage storage(app, TestSettings());
  {
    // The initializer has its own block and is gone before the storage is used.
    auto initializer = storage.InitBegin();
    initializer.AddSlot<FragileSlot>().AddSlot<ProgressSlot>().AddDistributor(
        std::make_unique<LocalDistributor>(app, 1000.0, ".slot", folder.Path()));
  }
  auto* local = dynamic_cast<LocalDistributor*>(storage.Distributors().front().get());
  auto* fragile = storage.Get<FragileSlot>();
  fragile->SetDirty();
  local->SavePass();
  const std::string backup = ReadFile(Path("Fragile.slot"));
  fragile->Version = 1;
  fragile->SetDirty();
  local->SavePass();
  const std::string saved = ReadFile(Path("Fragile.slot"));
  // The two passes have to give different contents; otherwise the later checks could not tell
  // target and backup apart.
  ASSERT_NE(saved, backup);

  fragile->Value.Broken = true;
  fragile->SetDirty();
  storage.Get<ProgressSlot>()->Stamp(2);
  local->SavePass();
  EXPECT_TRUE(log.Mentions("occurred while serializing Fragile: the value cannot be written"));
  // A slot that cannot be turned into bytes must not start its renames: the target and the backup
  // keep their contents, and no buffer is left.
  EXPECT_EQ(ReadFile(Path("Fragile.slot")), saved);
  EXPECT_EQ(ReadFile(Path("Fragile.backup")), backup);
  EXPECT_FALSE(fs::exists(Path("Fragile.buffer")));
  // The bit stays set, so a later pass tries again. Clearing it here would lose the change without
  // a trace.
  EXPECT_TRUE(fragile->IsDirty(0));
  EXPECT_EQ(ReadFile(Path("Progress.slot")), FileOf("Progress", 2)) << "the other slots are saved";

  fragile->Value.Broken = false;
  fragile->Version = 2;
  // There is no SetDirty before this pass: the bit left over from the failed one is enough to get
  // the slot saved.
  local->SavePass();
  EXPECT_FALSE(fragile->IsDirty(0));
  EXPECT_EQ(ReadFile(Path("Fragile.backup")), saved);
}

TEST_F(LocalFolder, ATargetThatDidNotLoadNeverBecomesTheBackup) {
  const std::string good = FileOf("Progress", 4);
  // The character ']' is the byte 0x5D, so this text passes for a secure file and fails only
  // afterwards: seven bytes are no whole block.
  WriteFile(Path("Progress.slot"), "]garbage");
  WriteFile(Path("Progress.backup"), good);
  Session session(folder.Path());
  ASSERT_EQ(session.Slot("Progress").StampOf(), 4);
  session.Slot("Progress").Stamp(5);
  session.Pass();
  // Rotating the damaged target as usual would have replaced the last good copy with garbage. The
  // backup therefore stays as it was while the new target is written.
  EXPECT_EQ(ReadFile(Path("Progress.backup")), good);
  EXPECT_EQ(ReadFile(Path("Progress.slot")), FileOf("Progress", 5));
  // From then on the target is this run's own and rotates as usual.
  session.Slot("Progress").Stamp(6);
  session.Pass();
  EXPECT_EQ(ReadFile(Path("Progress.backup")), FileOf("Progress", 5));
}

// A number JSON cannot hold is saved in a form that reads back: the slot loads from its target,
// not from an older backup.
TEST_F(LocalFolder, NaNAndInfinitiesAreSavedAndLoadedBack) {
  for (const bool secure : {false, true}) {
    SessionOptions options;
    options.Secure = secure;
    {
      Session session(folder.Path(), options);
      session.StampAll(1);
      session.Pass();
      auto* battle = session.State().Get<BattleSlot>();
      battle->Multiplier = std::numeric_limits<float>::infinity();
      // After the three passes the backup holds infinity and the target NaN. Reading NaN back,
      // with Battle.backup never mentioned in the log, shows that the target itself was loaded.
      session.Pass();
      battle->Multiplier = std::numeric_limits<float>::quiet_NaN();
      session.Pass();
    }
    Session reader(folder.Path(), options);
    EXPECT_TRUE(std::isnan(reader.State().Get<BattleSlot>()->Multiplier.Value())) << secure;
    EXPECT_FALSE(reader.Log.Mentions("Exception")) << secure;
    EXPECT_FALSE(reader.Log.Mentions("Battle.backup")) << secure;
  }
}

TEST_F(LocalFolder, ASlotWhoseTargetFailedPartWayIsNewBeforeItsBackupIsRead) {
  // The cells are read before the bad number stops the file.
  WriteFile(Path("Merge.slot"), R"({"Cells": [100, 101, 102], "Sequence": "three"})");
  WriteFile(Path("Merge.backup"), FileOf("Merge", 4));
  // Economy has no backup to fall back on. The coin that was read before the bad gem must not
  // survive, so the slot ends up new with stamp 0.
  WriteFile(Path("Economy.slot"), R"({"Resources": {"coin": 5, "gem": "x"}, "Sequence": 1})");
  Session session(folder.Path());
  EXPECT_EQ(session.Slot("Merge").StampOf(), 4);
  EXPECT_EQ(session.Slot("Economy").StampOf(), 0);
  // The new slot objects are wired like the first ones.
  auto* merge = session.State().Get<MergeSlot>();
  merge->UnsetDirty(0);
  merge->Cells.Add(9);
  EXPECT_TRUE(merge->IsDirty(0));
}

// The save pass's answer to each kind of failing step, on the fake file system. Stamps of the
// files after the failing pass and after the next one; -1 for no file.
struct FailureCase {
  std::string Name;
  Fault Kind;
  int Step;  // counted from the start of the pass
  // Whether the failing pass clears the slot's dirty bit, that is, whether it counts the contents
  // as written.
  bool Saved;
  Distributor::Error Raised;  // None: nothing raised
  int Target;
  int Backup;
  int BackupAfterRetry;
};
// Lets GoogleTest print the case by its name; without it the parameter would be shown as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const FailureCase& test) { return out << test.Name; }

class SaveFailure : public testing::TestWithParam<FailureCase> {};

// Finds the stamp by comparing the whole file with the expected bytes for 0 to 4. It returns -1
// for no file and -2 for contents that match none of them, so a half-written file cannot pass for
// a good one.
int StampOfFile(const FakeFileSystem& files, const fs::path& path) {
  if (!files.Has(path)) return -1;
  for (int n = 0; n < 5; ++n) {
    if (files.Contents(path) == FileOf("Progress", n)) return n;
  }
  return -2;
}

TEST_P(SaveFailure, IsSortedBySystemError) {
  const auto& param = GetParam();
  auto files = std::make_shared<FakeFileSystem>();
  const fs::path folder = "/save";
  files->Put(folder / "Progress.slot", FileOf("Progress", 2));
  files->Put(folder / "Progress.backup", FileOf("Progress", 1));
  SessionOptions options;
  options.Files = files;
  Session session(folder, options);
  session.Slot("Progress").Stamp(3);
  // Armed after the session has loaded, so the step number counts from the start of the pass and
  // not from the loading before it.
  files->Arm(param.Kind, param.Step);
  session.Pass();
  // A device error does not have to lose the save: when the buffer cannot be synced or the target
  // cannot be moved, the target is written directly. It then holds 3 while the backup stays at 1,
  // as nothing was rotated. When only the folder sync fails, the renames are already done, so the
  // slot counts as saved although an error is raised.
  EXPECT_EQ(!session.State().Find("Progress")->IsDirty(0), param.Saved);
  EXPECT_EQ(session.Errors, param.Raised == Distributor::Error::None ? std::vector<Distributor::Error>{}
                                                                      : std::vector<Distributor::Error>{param.Raised});
  // In DiskFullRotating this is -1: step 4 had moved the old target away before step 5 failed. The
  // last good contents are then in the backup, which holds 2, and the next load would take them
  // from there.
  EXPECT_EQ(StampOfFile(*files, folder / "Progress.slot"), param.Target);
  EXPECT_EQ(StampOfFile(*files, folder / "Progress.backup"), param.Backup);
  files->Disarm();
  // No new Stamp before this pass. Where the first one failed, the dirty bit makes it write stamp
  // 3; where it succeeded, there is nothing left to do and the files stay as they are.
  session.Pass();
  EXPECT_FALSE(session.State().Find("Progress")->IsDirty(0)) << "the next pass saves it";
  EXPECT_EQ(StampOfFile(*files, folder / "Progress.slot"), 3);
  EXPECT_EQ(StampOfFile(*files, folder / "Progress.backup"), param.BackupAfterRetry);
}

// Pass steps: 0 create buffer, 1 write it, 2 fsync it, 3 find the target, 4 target to backup,
// 5 buffer to target, 6 fsync the folder. A failed buffer write deletes the buffer (one step).
// Raised: the error the pass reports (a device error that the direct write gets round is none).
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFailure,
    testing::Values(
        FailureCase{"DiskFullWritingTheBuffer", Fault::DiskFullOnce, 1, false, Error::OutOfMemory, 2, 1, 2},
        FailureCase{"DiskFullRotating", Fault::DiskFullOnce, 5, false, Error::OutOfMemory, -1, 2, 2},
        FailureCase{"DeviceErrorSyncingTheBuffer", Fault::DeviceError, 2, true, Error::None, 3, 1, 1},
        FailureCase{"DeviceErrorRotating", Fault::DeviceError, 4, true, Error::None, 3, 1, 1},
        FailureCase{"DeviceErrorEverywhere", Fault::DeviceErrorForever, 1, false, Error::CannotWrite, 2, 1, 2},
        FailureCase{"AccessDenied", Fault::Denied, 0, false, Error::CannotWrite, 2, 1, 2},
        FailureCase{"FolderSyncFails", Fault::DeviceError, 6, true, Error::CannotWrite, 3, 2, 2}),
    [](const testing::TestParamInfo<FailureCase>& test) { return test.param.Name; });

TEST(SaveFailureLog, ADeviceErrorTwiceIsOneLineNamingBothFailures) {
  auto files = std::make_shared<FakeFileSystem>();
  SessionOptions options;
  options.Files = files;
  Session session("/save", options);
  session.Slot("Progress").Stamp(3);
  // Both the buffer and the direct write to the target fail, and the single log line names the two
  // causes, the later one first.
  files->Arm(Fault::DeviceErrorForever, 0);
  session.Pass();
  // The second pass fails in the same way and must add neither a log line nor a raised error.
  session.Pass();
  EXPECT_TRUE(session.Log.Of(Engine::LogType::Exception).empty());
  EXPECT_EQ(session.Log.Of(Engine::LogType::Error),
            std::vector<std::string>{"LocalDistributor: saving is failing: Cannot write '/save/Progress.slot': "
                                     "Input/output error, after Cannot write '/save/Progress.buffer': Input/output "
                                     "error"});
  EXPECT_EQ(session.Errors, std::vector<Distributor::Error>{Distributor::Error::CannotWrite});
}

// The messages that tell about failures, without the path and count lines of ordinary saving.
std::vector<std::string> Notable(const LogCapture& log) {
  std::vector<std::string> lines;
  for (const auto& message : log.Messages()) {
    if (message.Message.find("Path for ") != std::string::npos) continue;
    if (message.Message.find(" slots are saved") != std::string::npos) continue;
    lines.push_back(message.Message);
  }
  return lines;
}

// A lasting failure raises the error once and logs one line when it starts, repeats nothing
// while it lasts and logs one line when saving works again; meanwhile the storage says saving is
// failing, for a notice drawn every frame.
struct LastingCase {
  std::string Name;
  Distributor::Error Error;
  // A piece of text that the one log line about the failure has to contain.
  std::string Cause;
  // Breaks saving (true) or mends it (false).
  std::function<void(FakeFileSystem&, Session&, bool)> Break;
};
std::ostream& operator<<(std::ostream& out, const LastingCase& test) { return out << test.Name; }

class LastingFailure : public testing::TestWithParam<LastingCase> {};

TEST_P(LastingFailure, IsReportedOnceAndSoIsItsEnd) {
  const auto& param = GetParam();
  auto files = std::make_shared<FakeFileSystem>();
  SessionOptions options;
  options.Files = files;
  options.SavePeriod = 1.0;
  options.WithFragile = true;
  Session session("/save", options);
  session.StampAll(1);
  // One good save comes first, so the failure starts from a working state, and clearing the log
  // leaves just what happens after it.
  session.App.Step(1.0f);
  ASSERT_FALSE(session.Storage->IsSavingFailing());
  session.Log.Clear();

  param.Break(*files, session, true);
  // Four periods, each with new changes, so each pass has something to write and fails again. One
  // error and one line still have to be enough.
  for (int n = 2; n <= 5; ++n) {
    session.StampAll(n);
    session.App.Step(1.0f);
  }
  EXPECT_EQ(session.Errors, std::vector<Distributor::Error>{param.Error});
  EXPECT_TRUE(session.Storage->IsSavingFailing());
  EXPECT_EQ(session.Storage->SavingError(), param.Error);
  const auto failing = Notable(session.Log);
  ASSERT_EQ(failing.size(), 1u);
  // Searching backwards from position 0 can match at the start only, so this checks that the line
  // begins with the text.
  EXPECT_EQ(failing[0].rfind("LocalDistributor: saving is failing: ", 0), 0u) << failing[0];
  EXPECT_NE(failing[0].find(param.Cause), std::string::npos) << failing[0];

  session.Log.Clear();
  // The first step after mending writes what had piled up, the second one saves a new change. Only
  // one of them may log that saving works again.
  param.Break(*files, session, false);
  session.App.Step(1.0f);
  session.StampAll(6);
  session.App.Step(1.0f);
  EXPECT_EQ(Notable(session.Log), std::vector<std::string>{"LocalDistributor: saving works again"});
  EXPECT_FALSE(session.Storage->IsSavingFailing());
  EXPECT_EQ(session.Storage->SavingError(), Distributor::Error::None);
  // The end of the failure is logged but raises nothing, so the list still holds the one error
  // from its start.
  EXPECT_EQ(session.Errors.size(), 1u);
  SessionOptions reading;
  reading.Files = files;
  Session reader("/save", reading);
  // A fresh reader finds the last stamp in all six slots, so the files are right as well as the
  // reported state.
  EXPECT_EQ(reader.Stamps(), std::vector<int>(6, 6));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastingFailure,
    testing::Values(LastingCase{"DiskFull", Distributor::Error::OutOfMemory, "No space left on device",
                                [](FakeFileSystem& files, Session&, bool broken) {
                                  if (broken) {
                                    // Fails from the first step on, again and again until Disarm
                                    // is called.
                                    files.Arm(Fault::DiskFullForever, 0);
                                  } else {
                                    files.Disarm();
                                  }
                                }},
                    LastingCase{"ReadOnlyFolder", Distributor::Error::CannotWrite,
                                "Cannot write '/save/Economy.buffer': Permission denied",
                                [](FakeFileSystem& files, Session&, bool broken) { files.SetReadOnly(broken); }},
                    LastingCase{"SlotThatCannotBeSerialised", Distributor::Error::CannotSerialize,
                                "Exception 'runtime_error' occurred while serializing Fragile: the value cannot be "
                                "written",
                                [](FakeFileSystem&, Session& session, bool broken) {
                                  auto* fragile = session.State().Get<FragileSlot>();
                                  fragile->Value.Broken = broken;
                                  // Marks the slot by hand so that the next pass tries to write
                                  // it, both when it breaks and when it is mended.
                                  fragile->SetDirty();
                                }}),
    [](const testing::TestParamInfo<LastingCase>& test) { return test.param.Name; });

// A failure that turns into one of another kind is a new failure: raised and logged again.
TEST(LastingFailureKind, AChangeOfKindIsReportedAgain) {
  auto files = std::make_shared<FakeFileSystem>();
  SessionOptions options;
  options.Files = files;
  Session session("/save", options);
  session.Log.Clear();
  files->Arm(Fault::DiskFullForever, 0);
  // Two passes for each kind, so a repeat within a kind would show up as an extra error or log
  // line.
  for (const int n : {1, 2}) {
    session.StampAll(n);
    session.Pass();
  }
  files->Disarm();
  // The disk has room again, but no pass succeeds in between: the failure changes its kind without
  // ending.
  files->SetReadOnly(true);
  for (const int n : {3, 4}) {
    session.StampAll(n);
    session.Pass();
  }
  EXPECT_EQ(session.Errors, (std::vector<Error>{Error::OutOfMemory, Error::CannotWrite}));
  EXPECT_EQ(session.Storage->SavingError(), Error::CannotWrite);
  // One line per kind. A line saying that saving works again would make it three, so the change
  // must not be taken for a recovery.
  EXPECT_EQ(Notable(session.Log).size(), 2u);
}

// The same on a real folder without write permission. Root writes there all the same, so the
// test needs an ordinary user; the fake folder above covers the rule everywhere.
TEST(ReadOnlyFolder, OnARealFolderIsReportedOnce) {
  TempFolder folder;
  // Mode 0555 allows listing and reading the folder but not creating files in it.
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0555), 0);
  // Tries it out instead of asking for the user id: if the probe opens, the permission does not
  // hold this user back and the test could not see a failure.
  if (std::ofstream(folder.Path() / "probe").is_open()) {
    // Removes the probe and gives the write permission back before the test is skipped, so that
    // the temporary folder can be cleaned up.
    fs::remove(folder.Path() / "probe");
    ::chmod(folder.Path().c_str(), 0755);
    GTEST_SKIP() << "this user writes into a folder without write permission (root): see LastingFailure.ReadOnlyFolder";
  }
  SessionOptions options;
  options.SavePeriod = 1.0;
  Session session(folder.Path(), options);
  session.Log.Clear();
  for (int n = 1; n <= 3; ++n) {
    session.StampAll(n);
    session.App.Step(1.0f);
  }
  EXPECT_EQ(session.Errors, std::vector<Distributor::Error>{Distributor::Error::CannotWrite});
  EXPECT_TRUE(session.Storage->IsSavingFailing());
  EXPECT_EQ(Notable(session.Log).size(), 1u);
  // Giving the permission back ends the failure and also lets the temporary folder be deleted
  // afterwards. The changes from the loop above are still waiting, so the next step saves them
  // without a new Stamp.
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
  session.App.Step(1.0f);
  EXPECT_FALSE(session.Storage->IsSavingFailing());
  EXPECT_TRUE(fs::exists(folder.Path() / "Progress.slot"));
}

TEST(DiskFull, IsReportedLosesNothingAndSavingResumesOnceThereIsRoom) {
  auto files = std::make_shared<FakeFileSystem>();
  SessionOptions options;
  options.Files = files;
  options.SavePeriod = 1.0;
  Session session("/save", options);
  // Two good saves leave stamp 2 in the targets before the disk fills up.
  session.StampAll(1);
  session.App.Step(1.0f);
  session.StampAll(2);
  session.App.Step(1.0f);
  files->Arm(Fault::DiskFullForever, 0);
  session.StampAll(3);
  session.App.Step(1.0f);
  // Nothing has changed since the last step, but the slots are still dirty, so this pass fails as
  // well. The error is not raised a second time.
  session.App.Step(1.0f);
  EXPECT_EQ(session.Errors, std::vector<Distributor::Error>{Distributor::Error::OutOfMemory}) << "once, as it starts";
  files->Disarm();
  SessionOptions readOnly;
  readOnly.Files = files;
  {
    // Reads the files as a new run would find them after the failure: the last complete save with
    // stamp 2 is intact. The block ends this reader before the session saves again.
    Session reader("/save", readOnly);
    EXPECT_EQ(reader.Stamps(), std::vector<int>(6, 2));
  }
  // The changes with stamp 3 were kept in memory as dirty slots, so one period with room on the
  // disk is enough to write them.
  session.App.Step(1.0f);
  Session reader("/save", readOnly);
  EXPECT_EQ(reader.Stamps(), std::vector<int>(6, 3));
}

}  // namespace
