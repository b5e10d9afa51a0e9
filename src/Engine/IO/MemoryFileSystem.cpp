/*
 * Keeps files in a map from normalised path text to contents, and folders in a separate set of
 * such texts. The operations turn their paths into keys first, so two spellings of one path meet
 * at the same entry. Write and Rename need the destination's folder to be known, so
 * CreateDirectories comes before the first file in a new folder.
 */
#include "Engine/IO/MemoryFileSystem.h"

#include <system_error>

namespace Engine {

namespace MemoryFiles {

// Purely textual: "saves/x/../a.json" becomes "saves/a.json".
std::string Key(const std::filesystem::path& path) { return path.lexically_normal().generic_string(); }

std::error_code Missing() { return std::make_error_code(std::errc::no_such_file_or_directory); }

}  // namespace MemoryFiles

using namespace MemoryFiles;

bool MemoryFileSystem::HasFolder(const std::filesystem::path& folder) const {
  const std::string key = Key(folder);
  // A bare file name has an empty parent path, so the empty key counts as a folder, as does the
  // root.
  return key.empty() || key == "/" || folders.contains(key);
}

std::error_code MemoryFileSystem::List(const std::filesystem::path& folder, std::vector<std::string>& names) {
  names.clear();
  if (!HasFolder(folder)) return Missing();
  const std::string parent = Key(folder);
  for (const auto& [path, entry] : files) {
    const std::filesystem::path file(path);
    // Only direct children match: "saves/old/a.json" has the parent "saves/old", so listing
    // "saves" leaves it out.
    if (Key(file.parent_path()) == parent) names.push_back(file.filename().string());
  }
  return {};
}

std::error_code MemoryFileSystem::Read(const std::filesystem::path& file, std::string& bytes) {
  const auto found = files.find(Key(file));
  if (found == files.end()) return Missing();
  bytes = found->second.Bytes;
  return {};
}

std::error_code MemoryFileSystem::Write(const std::filesystem::path& file, std::string_view bytes, bool) {
  if (!HasFolder(file.parent_path())) return Missing();
  Entry& entry = files[Key(file)];
  entry.Bytes.assign(bytes);
  // The count becomes clock ticks after the epoch, so a later write has a later time, even to the
  // same file.
  entry.Written = Clock::time_point(Clock::duration(++writes));
  return {};
}

std::error_code MemoryFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  const auto found = files.find(Key(from));
  if (found == files.end()) return Missing();
  if (!HasFolder(to.parent_path())) return Missing();
  // The entry is taken out before the new key is filled, so renaming a file to itself keeps it.
  // Its write time moves along.
  Entry moved = std::move(found->second);
  files.erase(found);
  files[Key(to)] = std::move(moved);
  return {};
}

std::error_code MemoryFileSystem::ReplaceWithBackup(const std::filesystem::path& source,
                                                    const std::filesystem::path& target,
                                                    const std::filesystem::path& backup) {
  // Both are checked before anything moves, so a missing source cannot leave the target renamed
  // away.
  if (!files.contains(Key(source)) || !files.contains(Key(target))) return Missing();
  if (std::error_code error = Rename(target, backup)) return error;
  return Rename(source, target);
}

std::error_code MemoryFileSystem::Delete(const std::filesystem::path& file) {
  return files.erase(Key(file)) == 1 ? std::error_code{} : Missing();
}

std::error_code MemoryFileSystem::CreateDirectories(const std::filesystem::path& folder) {
  // "a/b/c" adds "a/b/c", "a/b" and "a"; the set ignores those it already has.
  for (std::filesystem::path at = folder.lexically_normal(); !at.empty() && at != at.root_path();
       at = at.parent_path()) {
    folders.insert(Key(at));
  }
  return {};
}

std::error_code MemoryFileSystem::SyncDirectory(const std::filesystem::path& folder) {
  return HasFolder(folder) ? std::error_code{} : Missing();
}

std::error_code MemoryFileSystem::LastWriteTime(const std::filesystem::path& file, Clock::time_point& time) {
  const auto found = files.find(Key(file));
  if (found == files.end()) return Missing();
  time = found->second.Written;
  return {};
}

std::error_code MemoryFileSystem::Exists(const std::filesystem::path& file, bool& exists) {
  const std::string key = Key(file);
  exists = files.contains(key) || folders.contains(key);
  return {};
}

}  // namespace Engine
