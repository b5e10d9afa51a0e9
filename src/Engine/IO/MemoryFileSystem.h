#pragma once
// A FileSystem held in memory: what a simulated play-through saves to, so thousands of runs
// write nothing to disk, yet go through the same save code (and its formats) as a player's.
// Folders exist as the paths files were written under; every write is durable at once.
// Not thread-safe: one game uses it, on its main thread.

#include <map>
#include <set>
#include <string>

#include "Engine/IO/FileSystem.h"

namespace Engine {

class MemoryFileSystem final : public FileSystem {
 public:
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

  std::size_t FileCount() const { return files.size(); }

 private:
  struct Entry {
    std::string Bytes;
    // A counter, not the clock: a run from a seed stays the same run.
    Clock::time_point Written;
  };
  bool HasFolder(const std::filesystem::path& folder) const;

  std::map<std::string, Entry> files;
  std::set<std::string> folders;
  long long writes = 0;
};

}  // namespace Engine
