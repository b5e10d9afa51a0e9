#pragma once
// FileSystem on POSIX calls. It holds no state, so one instance may serve any number of users.
//
// ReplaceWithBackup is two renames: target to backup, then source to target. Between them only
// the backup holds the old target; a reader that falls back to the backup loses nothing.

#include "Engine/IO/FileSystem.h"

namespace Engine {

class PosixFileSystem final : public FileSystem {
 public:
  bool IsSafeOffMainThread() const override { return true; }
  // Larger files are refused with EFBIG when read: nothing the game keeps comes near it, and a
  // stray huge file must not take the memory.
  static constexpr std::size_t MaxReadSize = 64u << 20;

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
  std::error_code ListFolders(const std::filesystem::path& folder, std::vector<std::string>& names) override;
  std::error_code DeleteFolder(const std::filesystem::path& folder) override;
};

}  // namespace Engine
