// A child process saves changing slots as fast as it can (a save pass every frame) and is
// killed with SIGKILL at random moments. After every kill a fresh load must find each slot in
// a state the child really wrote, never a partial one, and no older than its last finished
// save. The child reports through shared memory, which outlives it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "Engine/IO/PosixFileSystem.h"
#include "PersistenceTestSupport.h"

namespace {

using namespace PersistenceTest;
using Quillfern::Persistence::LocalDistributor;
using Quillfern::Persistence::State;
using Quillfern::Persistence::Storage;

// Even kills save plain files and odd ones secure files, so each format gets 120 of the 240.
constexpr int Kills = 240;
constexpr std::size_t SlotCount = 6;

// The values index killedIn in the test, and the summary prints entries 1 to 5 by position. Other
// has to stay last because it sets the size of that array.
enum class Operation : int { None, Write, Replace, Rename, Sync, Other };

// Lives in memory mapped by both processes, so it holds only fixed-size atomics: a pointer to the
// child's heap would mean nothing to the parent. The child writes while it runs, and the parent
// reads the values once the child is dead.
struct Shared {
  std::array<std::atomic<int>, SlotCount> Started;   // the newest state handed to each slot
  std::array<std::atomic<int>, SlotCount> Finished;  // the newest state a pass saved
  std::atomic<int> Ready;
  std::atomic<int> Passes;
  std::atomic<int> Current;  // the file operation under way (an Operation)
  std::atomic<int> Saving;   // 1 while a frame (and its save pass) runs
};

// The real file system, telling the parent which operation is under way.
class Reporting final : public Engine::FileSystem {
 public:
  explicit Reporting(Shared& report) : shared(report) {}
  std::error_code List(const std::filesystem::path& folder, std::vector<std::string>& names) override {
    return Run(Operation::Other, [&] { return real.List(folder, names); });
  }
  std::error_code Read(const std::filesystem::path& file, std::string& bytes) override {
    return Run(Operation::Other, [&] { return real.Read(file, bytes); });
  }
  std::error_code Write(const std::filesystem::path& file, std::string_view bytes, bool sync) override {
    return Run(Operation::Write, [&] { return real.Write(file, bytes, sync); });
  }
  std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return Run(Operation::Rename, [&] { return real.Rename(from, to); });
  }
  std::error_code ReplaceWithBackup(const std::filesystem::path& source, const std::filesystem::path& target,
                                    const std::filesystem::path& backup) override {
    return Run(Operation::Replace, [&] { return real.ReplaceWithBackup(source, target, backup); });
  }
  std::error_code Delete(const std::filesystem::path& file) override {
    return Run(Operation::Other, [&] { return real.Delete(file); });
  }
  std::error_code CreateDirectories(const std::filesystem::path& folder) override {
    return Run(Operation::Other, [&] { return real.CreateDirectories(folder); });
  }
  std::error_code SyncDirectory(const std::filesystem::path& folder) override {
    return Run(Operation::Sync, [&] { return real.SyncDirectory(folder); });
  }
  std::error_code LastWriteTime(const std::filesystem::path& file, Clock::time_point& time) override {
    return Run(Operation::Other, [&] { return real.LastWriteTime(file, time); });
  }
  std::error_code Exists(const std::filesystem::path& file, bool& exists) override {
    return Run(Operation::Other, [&] { return real.Exists(file, exists); });
  }

 private:
  template <class F>
  std::error_code Run(Operation operation, F&& call) {
    // Set before the call and cleared after it, so a kill in between leaves the operation's number
    // in shared memory for the parent to count.
    shared.Current.store(static_cast<int>(operation));
    const std::error_code error = call();
    shared.Current.store(static_cast<int>(Operation::None));
    return error;
  }
  Shared& shared;
  Engine::PosixFileSystem real;
};

// The child: load, then change and save every slot each frame until killed.
[[noreturn]] void Saver(const std::filesystem::path& folder, Shared& shared, bool secure) {
  // Runs in the forked child. Each round raises some stamps, steps one frame, which runs a save
  // pass because the save period is 0, and then publishes which stamps were saved.
  Engine::Application app(Engine::ApplicationSettings{});
  Storage storage(app, TestSettings(secure));
  {
    auto initializer = storage.InitBegin();
    AddSlots(initializer);
    initializer.AddDistributor(
        std::make_unique<LocalDistributor>(app, 0.0, ".slot", folder, std::make_shared<Reporting>(shared)));
  }
  // The state is read only after the block above has ended, because the initializer has to be gone
  // before the loaded state is in place.
  State& state = *storage.GetState();
  int next = 0;
  for (std::size_t i = 0; i < SlotCount; ++i) {
    const int loaded = StampedOf(state, SlotKeys()[i])->StampOf();
    // A negative stamp marks a slot that did not load as one whole state. _exit skips the exit
    // handlers inherited from the test process, and the parent then sees a normal exit instead of
    // SIGKILL and fails the test.
    if (loaded < 0) ::_exit(3);
    shared.Started[i].store(loaded);
    shared.Finished[i].store(loaded);
    // Starts above every loaded stamp, so stamps keep rising from one child to the next and an
    // older state can be told from a newer one. Loaded stamps 7, 9 and 8 give 10.
    next = std::max(next, loaded + 1);
  }
  shared.Ready.store(1);
  std::mt19937 random(static_cast<unsigned>(::getpid()));
  for (;; ++next) {
    for (std::size_t i = 0; i < SlotCount; ++i) {
      // Not every slot changes every frame, so passes write different sets.
      if (random() % 3 == 0) continue;
      // Published before the slot changes, so no file can hold a stamp higher than the Started
      // value the parent reads, wherever the kill lands.
      shared.Started[i].store(next);
      StampedOf(state, SlotKeys()[i])->Stamp(next);
    }
    shared.Saving.store(1);
    app.Step(0.001f);
    shared.Saving.store(0);
    for (std::size_t i = 0; i < SlotCount; ++i) {
      auto& slot = *state.Find(SlotKeys()[i]);
      // A clear bit 0 means this distributor has nothing left to save for the slot. A slot that is
      // still dirty keeps its earlier Finished value, so the parent asks for no more than what was
      // saved.
      if (!slot.IsDirty(0)) shared.Finished[i].store(dynamic_cast<Stamped&>(slot).StampOf());
    }
    shared.Passes.fetch_add(1);
  }
}

// A load that saves nothing: the state is filled by the distributor without starting it.
std::vector<int> LoadStamps(const std::filesystem::path& folder, int& fromBackup) {
  Engine::Application app(Engine::ApplicationSettings{});
  LogCapture log(app.GetLogger());
  // The settings are plain here although odd kills leave secure files, so the load has to accept
  // both formats in one folder.
  Storage storage(app, TestSettings());
  {
    auto initializer = storage.InitBegin();
    AddSlots(initializer);
  }
  LocalDistributor distributor(app, 1.0, ".slot", folder);
  distributor.SetState(
      std::make_shared<State>(storage.GetSlotsFactory(), storage.GetSlotSerializer(), &distributor, app.GetLogger()),
      false);
  distributor.Load();
  std::vector<int> stamps;
  for (const auto& key : SlotKeys()) stamps.push_back(StampedOf(*distributor.GetState(), key)->StampOf());
  // Backup reads are recognised by the wording of the log message and an absolute path. The count
  // only feeds the printed summary, so a changed message would turn it to zero without failing the
  // test.
  for (const auto& message : log.Of(Engine::LogType::Log)) {
    if (message.starts_with("LocalDistributor: loading /") && message.ends_with(".backup")) ++fromBackup;
  }
  return stamps;
}

TEST(RandomKills, EveryKillLeavesEverySlotAsItWasWritten) {
  TempFolder folder;
  // Mapped before the fork, so parent and child share the same pages and the child's last writes
  // survive its death.
  void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(memory, MAP_FAILED);
  auto* shared = new (memory) Shared{};
  // The fixed seed repeats the series of delays, though where each kill lands still depends on
  // scheduling.
  std::mt19937 random(20240611);
  std::array<int, static_cast<int>(Operation::Other) + 1> killedIn{};
  int fromBackup = 0;
  int duringSave = 0;
  long passes = 0;
  int failures = 0;
  for (int kill = 0; kill < Kills && failures < 5; ++kill) {
    // Cleared before each fork, since a Ready left at 1 by the last child would end the wait below
    // at once.
    for (std::size_t i = 0; i < SlotCount; ++i) {
      shared->Started[i].store(0);
      shared->Finished[i].store(0);
    }
    shared->Ready.store(0);
    shared->Passes.store(0);
    shared->Current.store(0);
    shared->Saving.store(0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Saver does not return, so the child cannot run on into the rest of the test.
    if (child == 0) Saver(folder.Path(), *shared, kill % 2 == 1);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    bool exited = false;
    while (shared->Ready.load() == 0 && std::chrono::steady_clock::now() < deadline) {
      // A child that stops early is reaped here. The flag then skips the kill and the second wait,
      // as the process id no longer belongs to it.
      if (::waitpid(child, &status, WNOHANG) == child) {
        exited = true;
        break;
      }
      std::this_thread::yield();
    }
    if (!exited) {
      // Anywhere from the first pass to a few passes later.
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 12000));
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver stopped by itself, status " << status;
    ++killedIn[static_cast<std::size_t>(shared->Current.load())];
    duringSave += shared->Saving.load();
    passes += shared->Passes.load();

    const std::vector<int> loaded = LoadStamps(folder.Path(), fromBackup);
    for (std::size_t i = 0; i < SlotCount; ++i) {
      const int started = shared->Started[i].load();
      const int finished = shared->Finished[i].load();
      // With finished 5 and started 7, a loaded 4 has lost a saved state and 8 was not handed out
      // yet, so both fail, while 5 and 7 pass. A negative stamp always fails.
      const bool written = loaded[i] >= 0 && loaded[i] >= finished && (loaded[i] <= started || loaded[i] == finished);
      if (!written) {
        ++failures;
        ADD_FAILURE() << "kill " << kill << ": " << SlotKeys()[i] << " loaded " << loaded[i] << ", finished "
                      << finished << ", started " << started;
      }
    }
  }
  // Entry 0 is left out, as it counts the kills that fell between file operations.
  const int inside = killedIn[1] + killedIn[2] + killedIn[3] + killedIn[4] + killedIn[5];
  std::cout << "random kills: " << Kills << " kills, " << passes << " save passes, " << duringSave
            << " kills during a save pass, " << inside
            << " inside a file operation (" << killedIn[1] << " writing, " << killedIn[2] << " replacing, "
            << killedIn[3] << " renaming, " << killedIn[4] << " syncing the folder, " << killedIn[5]
            << " other), " << fromBackup << " slots read from a backup\n";
  EXPECT_EQ(failures, 0);
  // More than 120 kills have to land while a frame runs, or the test would pass without having
  // interrupted many saves.
  EXPECT_GT(duringSave, Kills / 2) << "the kills should land inside saves";
  // The object was built with placement new, and munmap runs no destructor, so it is ended by hand
  // before its memory goes.
  shared->~Shared();
  ::munmap(memory, sizeof(Shared));
}

}  // namespace
