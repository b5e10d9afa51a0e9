#pragma once
// The file operations that save data relies on, behind one interface so tests can make any of
// them fail or stop half-way. Every operation reports the system's error code (errno values in
// the generic category; empty on success) instead of throwing, so callers can tell a full disk
// (ENOSPC, EDQUOT) from a failing device (EIO) from anything else.
//
// PosixFileSystem is the real one.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Engine {

class FileSystem {
 public:
  using Clock = std::chrono::system_clock;

  virtual ~FileSystem() = default;

  // Whether the operations may run on a worker thread while the main thread goes on (the save
  // code then writes in the background). Fakes that count, fail or stop calls for a test say no,
  // so what they see stays in the main thread's order and the run stays deterministic.
  virtual bool IsSafeOffMainThread() const { return false; }

  // Names (not paths) of the regular files in folder, in the order the system lists them.
  virtual std::error_code List(const std::filesystem::path& folder, std::vector<std::string>& names) = 0;
  // The whole file; bytes is replaced.
  virtual std::error_code Read(const std::filesystem::path& file, std::string& bytes) = 0;
  // Creates or truncates file and writes bytes; with sync, the contents are on the device when
  // it returns (fsync). A failure can leave the file partly written.
  virtual std::error_code Write(const std::filesystem::path& file, std::string_view bytes, bool sync) = 0;
  // Atomically gives `from` the name `to`, replacing a file of that name.
  virtual std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // `target` becomes `backup` (an older backup is replaced) and `source` becomes `target`. At no
  // moment is the old target lost: it is the target or the backup. Fails when target is missing.
  virtual std::error_code ReplaceWithBackup(const std::filesystem::path& source, const std::filesystem::path& target,
                                            const std::filesystem::path& backup) = 0;
  virtual std::error_code Delete(const std::filesystem::path& file) = 0;
  // Creates the folder and any missing parents; an existing folder is fine.
  virtual std::error_code CreateDirectories(const std::filesystem::path& folder) = 0;
  // Makes the folder's entries (creations, renames, deletions) durable.
  virtual std::error_code SyncDirectory(const std::filesystem::path& folder) = 0;
  virtual std::error_code LastWriteTime(const std::filesystem::path& file, Clock::time_point& time) = 0;
  // exists is false (and no error is reported) when nothing has that name.
  virtual std::error_code Exists(const std::filesystem::path& file, bool& exists) = 0;

  // Folder operations of the developer tools (save snapshots); the save code never needs them,
  // so a fake may leave them out: then they report ENOSYS.
  // Names of the folders directly in folder (symbolic links are not followed, so not listed).
  virtual std::error_code ListFolders(const std::filesystem::path& folder, std::vector<std::string>& names) {
    (void)folder;
    names.clear();
    return std::make_error_code(std::errc::function_not_supported);
  }
  // Deletes folder and everything in it; a symbolic link inside is removed, never followed.
  virtual std::error_code DeleteFolder(const std::filesystem::path& folder) {
    (void)folder;
    return std::make_error_code(std::errc::function_not_supported);
  }
};

}  // namespace Engine
