#pragma once
// LocalDistributor: the game's channel, one file per slot in one folder.
//
//   <full name><target extension>  the slot (".slot" in the game)
//   <full name>.buffer             the fresh copy, written before it takes the target's place
//   <full name>.backup             the previous target
//
// Every load starts from new slots: each slot of the state takes a new slot's contents in place
// (State::Renew), so a second load, a restarted loop or Delete never mixes what memory held
// with what the files hold, and whoever holds a slot keeps it. Loading reads the targets first,
// then the backups of slots whose target was missing or unreadable; buffers are never read. A
// slot whose file failed part-way is renewed again before its backup is read, so nothing of the
// bad file stays in it. A slot read from its backup is dirty, so its target is written again.
//
// A save pass writes each dirty slot: serialise in memory (a failure leaves every file as it
// was and the slot dirty), write and fsync the buffer, then rotate: the target becomes the
// backup and the buffer the target. A target that did not load is never rotated into the
// backup (nor is one this run never read); the buffer replaces it and the backup stays. After the pass the folder
// is fsynced, so a crash or power loss at any moment leaves every slot readable from its target
// or its backup.
//
// The slots of one pass change together (the end of a location changes most of them), so a
// pass that writes more than one buffer first writes and fsyncs the journal (Slots.journal: one
// "rotate NAME" or "rename NAME" line per buffer, then "end") and only then renames; the journal
// goes once the renames are synced. A load that finds a whole journal finishes its renames
// before reading anything, so a stop anywhere in a pass loads every slot from the same pass:
// all from before it, or all from it. A journal without its "end" line was cut short before any
// rename and is dropped. Errors by system code: ENOSPC or EDQUOT raise OutOfMemory and the slot waits
// for the next pass; EIO writes the slot straight into its target; anything else is retried
// next pass. A failure is reported once while it lasts (see Distributor).
//
// All file work goes through an Engine::FileSystem. On one that is safe off the main thread (the
// real one) the loop's passes write in the background, so the frame that starts a pass pays only
// for serialising: the pass serialises every dirty slot on the main thread into a buffer of its
// own and clears its dirty bit, a worker writes, rotates and syncs, and the next frames take in
// the results on the main thread: a slot that was not saved is dirty again (so nothing is lost,
// and a change made meanwhile is saved by the next pass anyway), then the log and the report.
// A pass whose predecessor is still writing is skipped; loading, deleting, SavePass, Save(true)
// (quitting) and the destructor wait for the pass in flight. Any other file system, the
// simulator's memory and the tests' fakes, does all of it inline, in the same order.

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include <vector>

#include "Engine/Routines/BackgroundWorker.h"
#include "Quillfern/Persistence/Distributor.h"

namespace Engine {
class FileSystem;
}

namespace Quillfern::Persistence {

class Slot;

class LocalDistributor final : public Distributor {
 public:
  enum class FileIntent { Target = 0, Backup = 1, Buffer = 2 };
  static constexpr std::string_view FileExtensionBuffer = ".buffer";
  static constexpr std::string_view FileExtensionBackup = ".backup";
  static constexpr std::string_view JournalName = "Slots.journal";

  // An empty or white-space folder means the application's persistent data folder; a missing
  // folder is created (a failure is logged). files defaults to the real file system.
  LocalDistributor(Engine::Application& application, double savePeriod = 1.0,
                   std::string_view slotFileExtension = ".slot", std::filesystem::path slotsPath = {},
                   std::shared_ptr<Engine::FileSystem> files = nullptr);
  ~LocalDistributor() override;

  bool IsPrimary() const override { return true; }
  double SavePeriod() const override { return savePeriod; }
  Engine::Routine LoadAsync() override;
  Engine::Routine SaveAsync() override;
  Engine::Routine DeleteAsync() override;

  // The three steps, run at once (each first waits for a pass in flight).
  void Load();
  void SavePass();
  void DeleteTargets();

  // A pass has started and its results are not taken in yet (its files may still be written).
  bool IsSaving() const { return inFlight; }
  // Whether the loop's passes write on a worker thread.
  bool SavesInBackground() const { return worker != nullptr; }
  // Blocks until the pass in flight is written, then takes in its results.
  void FinishSaving() override;

  // Anything but the three intents is std::out_of_range ("FileIntent 7").
  std::string_view GetFileExtension(FileIntent intent) const;
  // Folder / (slotName + extension), built once per name and intent.
  const std::filesystem::path& GetPath(std::string_view slotName, FileIntent intent);
  const std::filesystem::path& Folder() const { return targetPath; }

  static std::string_view ToString(FileIntent intent);

 private:
  struct IoFailure {
    std::string_view Operation;
    std::filesystem::path Path;
    std::error_code Error;
  };

  // One dirty slot of a pass. Kept from pass to pass, so its strings keep their capacity.
  struct SlotWrite {
    std::string Key;
    std::string FullName;
    std::string Bytes;
    // Empty when serialised; then nothing of the slot is written.
    std::string SerializeFailure;
    bool Serialized = false;
    // Its target may become the backup.
    bool Trusted = false;
    std::filesystem::path Buffer;
    std::filesystem::path Target;
    std::filesystem::path Backup;
    // What the file work did.
    // Its buffer is written and waits for its rename; its target becomes the backup.
    bool Buffered = false;
    bool Rotate = false;
    bool Saved = false;
    bool FellBack = false;
    IoFailure Failure;
    IoFailure Fallback;
  };

  // Main thread: fills writes with the dirty slots; false when there is nothing to write.
  bool PreparePass();
  // The file work of writes[0, writeCount); touches nothing but writes and the result fields.
  void WritePass() noexcept;
  // A failed step of one slot: on a failing device the slot goes straight into its target.
  void FailWrite(SlotWrite& write, IoFailure failure);
  bool Rename(const std::filesystem::path& buffer, const std::filesystem::path& target,
              const std::filesystem::path& backup, bool rotate, IoFailure& failure);
  void FinishJournal();
  std::filesystem::path JournalPath() const { return targetPath / JournalName; }
  // Main thread: dirty bits, trusted targets, the log and the report of the finished file work.
  void TakeResults();
  Engine::Routine CollectAsync(Engine::BackgroundWorker::Ticket job);
  static std::string Describe(const IoFailure& failure);

  double savePeriod;
  std::string fileExtensionTarget;
  std::filesystem::path targetPath;
  std::unordered_map<std::string, std::array<std::filesystem::path, 3>> cachedPaths;
  std::shared_ptr<Engine::FileSystem> files;
  // Full names whose target holds what this run loaded or wrote. Any other target (damaged,
  // foreign, unreadable, or not read at all) must not become the backup: the backup may be the
  // only good copy.
  std::set<std::string, std::less<>> trustedTargets;
  std::string bytes;

  std::vector<SlotWrite> writes;
  std::size_t writeCount = 0;
  bool tried = false;
  std::string prepareFailure;
  std::string workFailure;
  bool entriesChanged = false;
  std::error_code syncError;
  IoFailure journalFailure;
  std::string journalText;
  bool inFlight = false;
  Engine::BackgroundWorker::Ticket ticket = 0;
  Engine::RoutineHandle collectTask;
  // Only for a file system that is safe off the main thread.
  std::unique_ptr<Engine::BackgroundWorker> worker;
};

}  // namespace Quillfern::Persistence
