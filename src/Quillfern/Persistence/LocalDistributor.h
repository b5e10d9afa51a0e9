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
// All file work goes through an Engine::FileSystem and finishes synchronously.

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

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

  bool IsPrimary() const override { return true; }
  double SavePeriod() const override { return savePeriod; }
  Engine::Routine LoadAsync() override;
  Engine::Routine SaveAsync() override;
  Engine::Routine DeleteAsync() override;

  // The three steps, run at once.
  void Load();
  void SavePass();
  void DeleteTargets();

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

  // A slot whose buffer this pass wrote, waiting for its rename.
  struct Written {
    std::string FullName;
    Slot* Value = nullptr;
    bool Rotate = false;  // its target becomes the backup
    std::string Bytes;    // kept for writing the target in place should the rename meet EIO
  };

  bool Rename(const Written& written, IoFailure& failure);
  void FinishJournal();
  std::filesystem::path JournalPath() const { return targetPath / JournalName; }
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
  std::vector<Written> pending;
};

}  // namespace Quillfern::Persistence
