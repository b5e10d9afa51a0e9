// The loop's passes on a file system that is safe off the main thread: the files are written on
// a worker, the results come back on the main thread, and nothing is lost on the way.

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "Engine/IO/PosixFileSystem.h"
#include "FakeFileSystem.h"
#include "PersistenceTestSupport.h"

namespace BackgroundSaveTests {

using namespace PersistenceTest;
using Error = Quillfern::Persistence::Distributor::Error;

// The real file system, whose writes can be held (until Open) or refused with ENOSPC, so what
// the worker does and when is the test's to say.
class HeldFiles final : public Engine::FileSystem {
 public:
  // This answer is what lets the distributor write on its worker; without it the tests below would
  // have no background pass to hold.
  bool IsSafeOffMainThread() const override { return true; }
  void Hold() {
    const std::lock_guard lock(mutex);
    held = true;
  }
  // The flag changes under the mutex so that a waiting writer cannot miss it, and the notify comes
  // after the unlock so that the woken writer does not run straight into a locked mutex.
  void Open() {
    {
      const std::lock_guard lock(mutex);
      held = false;
    }
    opened.notify_all();
  }
  // Atomic because the test's thread sets it while the worker may be reading it, outside the
  // mutex.
  std::atomic<bool> DiskFull = false;

  std::error_code List(const std::filesystem::path& folder, std::vector<std::string>& names) override {
    return real.List(folder, names);
  }
  std::error_code Read(const std::filesystem::path& file, std::string& bytes) override { return real.Read(file, bytes); }
  // While held, this blocks the thread that calls it. A test must therefore call Open before
  // anything that waits for the pass on the main thread, or neither side could go on.
  std::error_code Write(const std::filesystem::path& file, std::string_view bytes, bool sync) override {
    {
      std::unique_lock lock(mutex);
      // The predicate covers spurious wake-ups and lets a write through at once when nothing is
      // held. The lock ends with this block, so Hold and Open do not have to wait for the disk.
      opened.wait(lock, [this] { return !held; });
    }
    // Looked at after the wait, so a value set while the write was held still counts. A refused
    // write leaves the disk untouched.
    if (DiskFull) return {ENOSPC, std::generic_category()};
    return real.Write(file, bytes, sync);
  }
  std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return real.Rename(from, to);
  }
  std::error_code ReplaceWithBackup(const std::filesystem::path& source, const std::filesystem::path& target,
                                    const std::filesystem::path& backup) override {
    return real.ReplaceWithBackup(source, target, backup);
  }
  std::error_code Delete(const std::filesystem::path& file) override { return real.Delete(file); }
  std::error_code CreateDirectories(const std::filesystem::path& folder) override {
    return real.CreateDirectories(folder);
  }
  std::error_code SyncDirectory(const std::filesystem::path& folder) override { return real.SyncDirectory(folder); }
  std::error_code LastWriteTime(const std::filesystem::path& file, Clock::time_point& time) override {
    return real.LastWriteTime(file, time);
  }
  std::error_code Exists(const std::filesystem::path& file, bool& exists) override { return real.Exists(file, exists); }

 private:
  Engine::PosixFileSystem real;
  std::mutex mutex;
  std::condition_variable opened;
  bool held = false;
};

class BackgroundSave : public testing::Test {
 protected:
  BackgroundSave() {
    // The first pass after loading may still be writing; every test starts from a quiet channel.
    session.Distributor->FinishSaving();
    // Drops what loading logged, so that a later "slots are saved" message can only come from the
    // test's own pass.
    session.Log.Clear();
  }
  // Loads the folder in a second session with its own file system, so it reads what reached the
  // disk and not the first session's memory.
  int StampOnDisk() const {
    Session reader(folder.Path());
    return reader.Slot("Merge").StampOf();
  }
  bool MergeDirty() const { return session.State().Find("Merge")->IsDirty(0); }
  Quillfern::Persistence::LocalDistributor& Local() const { return *session.Distributor; }

  // The order matters: session is built from folder and files, and as the last member it is
  // destroyed first, while the folder still exists.
  TempFolder folder;
  std::shared_ptr<HeldFiles> files = std::make_shared<HeldFiles>();
  Session session{folder.Path(), SessionOptions{.Files = files}};
};

TEST_F(BackgroundSave, OnlyFileSystemsSafeOffTheMainThreadWriteOnTheWorker) {
  EXPECT_TRUE(Local().SavesInBackground());
  TempFolder other;
  EXPECT_TRUE(Session(other.Path()).Distributor->SavesInBackground()) << "the real file system";
  // The fake does not override IsSafeOffMainThread, so its session must save on the main thread.
  EXPECT_FALSE(Session("/save", SessionOptions{.Files = std::make_shared<FakeFileSystem>()})
                   .Distributor->SavesInBackground());
}

TEST_F(BackgroundSave, TheFramesGoOnWhileThePassWritesAndItsResultsComeBackOnAFrame) {
  files->Hold();
  session.Slot("Merge").Stamp(3);
  Local().Save();
  EXPECT_TRUE(Local().IsSaving());
  EXPECT_FALSE(MergeDirty()) << "serialised: cleared when handed over";
  // If Save or a frame waited for the write, the test would hang here, since Open comes later on
  // this same thread.
  for (int i = 0; i < 3; ++i) session.App.Step(1.0f / 60);
  EXPECT_TRUE(Local().IsSaving()) << "the write is held, the frames are not";
  EXPECT_FALSE(session.Log.Contains("LocalDistributor: 1 slots are saved"));

  files->Open();
  // The frame that sees the job done takes the results in; bounded, for a stalled machine.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Local().IsSaving() && std::chrono::steady_clock::now() < deadline) session.App.Step(1.0f / 60);
  // Tells a finished pass from a loop that ended at its deadline.
  EXPECT_FALSE(Local().IsSaving());
  EXPECT_TRUE(session.Log.Contains("LocalDistributor: 1 slots are saved"));
  EXPECT_FALSE(MergeDirty());
  EXPECT_EQ(StampOnDisk(), 3);
}

// A pass that is still writing is not waited for; what changed meanwhile is saved by the next.
TEST_F(BackgroundSave, AChangeMadeWhileAPassWritesIsSavedByTheNextPass) {
  files->Hold();
  session.Slot("Merge").Stamp(3);
  Local().Save();
  // The pass took its copy at 3, so this 4 lives in memory alone and marks the slot dirty again.
  session.Slot("Merge").Stamp(4);
  Local().Save();
  EXPECT_TRUE(MergeDirty()) << "the second pass was skipped for the first";
  files->Open();
  Local().FinishSaving();
  EXPECT_EQ(StampOnDisk(), 3);
  // Taking in the first pass's success must not clear the mark that the change to 4 set, or that
  // change would stay unsaved.
  EXPECT_TRUE(MergeDirty());
  Local().Save();
  Local().FinishSaving();
  EXPECT_EQ(StampOnDisk(), 4);
  EXPECT_FALSE(MergeDirty());
}

TEST_F(BackgroundSave, AWriteThatFailsMakesTheSlotDirtyAgainAndIsReportedOnTheMainThread) {
  files->DiskFull = true;
  session.Slot("Merge").Stamp(3);
  Local().Save();
  // The worker may already have failed by now, but its result waits until the main thread collects
  // it, so this check does not depend on timing.
  EXPECT_TRUE(session.Errors.empty()) << "nothing is reported before the results are taken in";
  Local().FinishSaving();
  EXPECT_EQ(session.Errors, std::vector<Error>{Error::OutOfMemory});
  // Handing the slot over had cleared its mark. The failure has to set it again, or the retry
  // below would find nothing to save.
  EXPECT_TRUE(MergeDirty());
  EXPECT_EQ(StampOnDisk(), 0);

  files->DiskFull = false;
  Local().Save();
  Local().FinishSaving();
  EXPECT_TRUE(session.Log.Contains("LocalDistributor: saving works again"));
  EXPECT_EQ(StampOnDisk(), 3);
}

// Each of these must see the pass in flight through before it goes on.
TEST_F(BackgroundSave, QuittingLoadingAndDeletingWaitForThePassInFlight) {
  // The writes are not held in this test, because each action waits on the main thread and nobody
  // would be left to open them.
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"quitting", [&] { session.App.Quitting.Invoke(); }},
      {"loading", [&] { Local().Load(); }},
      {"a synchronous pass", [&] { Local().SavePass(); }},
  };
  int stamp = 10;
  for (const auto& [name, act] : cases) {
    session.Slot("Merge").Stamp(++stamp);
    Local().Save();
    // Holds even if the worker is already done: the pass counts as saving until the main thread
    // takes its results in.
    ASSERT_TRUE(Local().IsSaving()) << name;
    act();
    EXPECT_FALSE(Local().IsSaving()) << name;
    EXPECT_EQ(StampOnDisk(), stamp) << name;
    // This matters most for loading, which replaces memory with the files: read too early, they
    // would bring back the stamp before this one.
    EXPECT_EQ(session.Slot("Merge").StampOf(), stamp) << name;
  }

  session.Slot("Merge").Stamp(++stamp);
  Local().Save();
  // A delete that ran ahead of the worker would be undone by its write, and Merge.slot would be
  // there again.
  Local().DeleteTargets();
  EXPECT_FALSE(Local().IsSaving());
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Merge.slot")) << "deleted after the write, not before";
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Merge.backup"));
}

TEST_F(BackgroundSave, QuittingSavesWhatChangedWhileAPassWrote) {
  files->Hold();
  session.Slot("Merge").Stamp(3);
  Local().Save();
  session.Slot("Merge").Stamp(4);
  // Opened before quitting, which waits for the pass on this thread. The pass in flight carries 3,
  // so quitting needs a further save to get 4 onto the disk.
  files->Open();
  session.App.Quitting.Invoke();
  EXPECT_EQ(StampOnDisk(), 4);
}

}  // namespace BackgroundSaveTests
