#pragma once
// A file system in memory whose every step can fail: the process "dies" there (that step and
// every later one do nothing and fail), the power goes (as dying, and what was not fsynced is
// lost), or the step reports EIO or ENOSPC, once or from then on, or EACCES once. A read-only
// folder refuses every change (write, rename, delete) with EACCES, as a folder without write
// permission does, and still reads.
//
// Steps: Write is three (create or truncate, write the data, fsync; a failing data step leaves
// half of the data written), ReplaceWithBackup two (target to backup, source to target), every
// other operation one.
//
// A power cut brings each file back to what its last fsync made durable (nothing for a file
// never synced) and, unless told to keep them, the folder entries to the last SyncDirectory.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/IO/FileSystem.h"

namespace PersistenceTest {

class FakeFileSystem final : public Engine::FileSystem {
 public:
  enum class Fault {
    None,
    Die,
    PowerLoss,
    PowerLossKeepingEntries,
    DeviceError,
    DeviceErrorForever,
    DiskFullOnce,
    DiskFullForever,
    Denied,
  };

  // Fails the step that comes `step` steps from now (0: the next one).
  void Arm(Fault kind, int step);
  // No more faults; a dead process stays dead.
  void Disarm();
  // A new process: alive, no faults.
  void Revive();
  bool Dead() const { return dead; }
  void SetReadOnly(bool value) { readOnly = value; }
  // Steps taken since the last Arm or Revive.
  int Steps() const { return steps; }

  // Durable files, entries included, as a test sets them up.
  void Put(const std::filesystem::path& file, const std::string& bytes);
  bool Has(const std::filesystem::path& file) const { return entries.contains(file.string()); }
  std::string Contents(const std::filesystem::path& file) const;
  // The names in folder, sorted.
  std::vector<std::string> Names(const std::filesystem::path& folder) const;

  std::error_code List(const std::filesystem::path& folder, std::vector<std::string>& names) override;
  std::error_code Read(const std::filesystem::path& file, std::string& bytes) override;
  std::error_code Write(const std::filesystem::path& file, std::string_view bytes, bool sync) override;
  std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  std::error_code ReplaceWithBackup(const std::filesystem::path& source, const std::filesystem::path& target,
                                    const std::filesystem::path& backup) override;
  std::error_code Delete(const std::filesystem::path& file) override;
  std::error_code CreateDirectories(const std::filesystem::path& folder) override;
  std::error_code SyncDirectory(const std::filesystem::path& folder) override;
  std::error_code LastWriteTime(const std::filesystem::path& file, Clock::time_point& time) override;
  std::error_code Exists(const std::filesystem::path& file, bool& exists) override;

 private:
  struct Node {
    std::string Data;
    std::string Durable;
    Clock::time_point Written;
  };
  using Entries = std::map<std::string, std::shared_ptr<Node>>;

  // Takes one step; an error when the armed fault strikes here (or the process is dead).
  std::error_code Step();
  void CutPower(bool keepEntries);
  std::shared_ptr<Node> Find(const std::filesystem::path& file) const;

  Entries entries;
  // The folder entries as the last SyncDirectory (or Put) left them on the device.
  Entries durableEntries;
  std::set<std::string> folders;
  Fault fault = Fault::None;
  int armedAt = -1;
  int steps = 0;
  bool dead = false;
  bool readOnly = false;
};

}  // namespace PersistenceTest
