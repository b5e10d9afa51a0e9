/*
 * Carries out file operations with POSIX and standard library calls and returns a failure as an
 * error code. Files are opened through Descriptor, which closes them on the way out, and
 * interrupted reads and writes are retried. For a durable replacement the caller has to combine
 * operations: Write with sync, then Rename or ReplaceWithBackup, then SyncDirectory on the folder,
 * since the renames here sync nothing themselves.
 */
#include "Engine/IO/PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Engine {

namespace {

// Must be called before anything else that can change errno. In a return statement it runs before
// a local Descriptor is closed.
std::error_code LastError() { return {errno, std::generic_category()}; }

// MERGECAMP_SKIP_FSYNC=1 leaves out every fsync. Nothing a player runs sets it: it exists so the
// power-cut harness's control run can show that it sees the losses the fsyncs prevent.
bool SkipFsync() {
  // Read once, at the first call; later changes to the variable have no effect.
  static const bool skip = [] {
    const char* value = std::getenv("MERGECAMP_SKIP_FSYNC");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return skip;
}

// Closes on every path out; a failing close after a write is reported by the writer itself.
class Descriptor {
 public:
  explicit Descriptor(int value) : fd(value) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  int Get() const { return fd; }
  bool Valid() const { return fd >= 0; }
  // Hands the descriptor over, so the destructor does not close it a second time.
  int Release() {
    const int value = fd;
    fd = -1;
    return value;
  }

 private:
  int fd;
};

}  // namespace

namespace PosixFileSystemDetail {

// The entries of folder whose type (symbolic links not followed) is wanted.
std::error_code ListEntries(const std::filesystem::path& folder, std::vector<std::string>& names, bool folders) {
  names.clear();
  const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), &::closedir);
  if (directory == nullptr) return LastError();
  for (;;) {
    // readdir returns null both at the end and on an error; only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    const dirent* entry = ::readdir(directory.get());
    if (entry == nullptr) {
      if (errno != 0) return LastError();
      break;
    }
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    bool wanted = entry->d_type == (folders ? DT_DIR : DT_REG);
    // Some file systems do not fill in the type, so it is looked up by name. An entry that cannot
    // be examined, such as one deleted meanwhile, is left out.
    if (entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      wanted = ::fstatat(::dirfd(directory.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
               (folders ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode));
    }
    if (wanted) names.emplace_back(name);
  }
  return {};
}

}  // namespace PosixFileSystemDetail

std::error_code PosixFileSystem::List(const std::filesystem::path& folder, std::vector<std::string>& names) {
  return PosixFileSystemDetail::ListEntries(folder, names, false);
}

std::error_code PosixFileSystem::ListFolders(const std::filesystem::path& folder, std::vector<std::string>& names) {
  return PosixFileSystemDetail::ListEntries(folder, names, true);
}

std::error_code PosixFileSystem::DeleteFolder(const std::filesystem::path& folder) {
  struct stat info {};
  // lstat, so a symbolic link to a folder gives ENOTDIR instead of being deleted.
  if (::lstat(folder.c_str(), &info) != 0) return LastError();
  if (!S_ISDIR(info.st_mode)) return {ENOTDIR, std::generic_category()};
  // remove_all removes symbolic links themselves and never descends through them.
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  return error;
}

std::error_code PosixFileSystem::Read(const std::filesystem::path& file, std::string& bytes) {
  bytes.clear();
  const Descriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!descriptor.Valid()) return LastError();
  struct stat info {};
  if (::fstat(descriptor.Get(), &info) != 0) return LastError();
  // A folder can be opened for reading, so this check is needed; anything else that is not a
  // regular file gets EISDIR too.
  if (!S_ISREG(info.st_mode)) return {EISDIR, std::generic_category()};
  if (static_cast<std::uint64_t>(info.st_size) > MaxReadSize) return {EFBIG, std::generic_category()};
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  for (;;) {
    // The file may have grown since fstat; read on until the end, within the limit.
    if (done == bytes.size()) {
      if (bytes.size() >= MaxReadSize) return {EFBIG, std::generic_category()};
      // A 100-byte file fills its buffer, grows it to 4196, reads 0 bytes there and is cut back to
      // 100 at the end. An empty file starts with this step.
      bytes.resize(bytes.size() + 4096);
    }
    const ssize_t got = ::read(descriptor.Get(), bytes.data() + done, bytes.size() - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      const std::error_code error = LastError();
      bytes.clear();
      return error;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return {};
}

std::error_code PosixFileSystem::Write(const std::filesystem::path& file, std::string_view bytes, bool sync) {
  // Empties an existing file at once, so a later failure has already lost its old contents;
  // keeping them takes a write under another name and a rename.
  Descriptor descriptor(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!descriptor.Valid()) return LastError();
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(descriptor.Get(), data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  if (sync && !SkipFsync() && ::fsync(descriptor.Get()) != 0) return LastError();
  // Some file systems report a failed write-back only here.
  if (::close(descriptor.Release()) != 0) return LastError();
  return {};
}

std::error_code PosixFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return LastError();
  return {};
}

std::error_code PosixFileSystem::ReplaceWithBackup(const std::filesystem::path& source,
                                                   const std::filesystem::path& target,
                                                   const std::filesystem::path& backup) {
  if (::rename(target.c_str(), backup.c_str()) != 0) return LastError();
  // Between the two renames nothing has the target's name. If this one fails, the old contents are
  // under the backup's name.
  if (::rename(source.c_str(), target.c_str()) != 0) return LastError();
  return {};
}

std::error_code PosixFileSystem::Delete(const std::filesystem::path& file) {
  if (::unlink(file.c_str()) != 0) return LastError();
  return {};
}

std::error_code PosixFileSystem::CreateDirectories(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Rebuilt in the generic category, which the interface promises to its callers.
  if (error) return {error.value(), std::generic_category()};
  return {};
}

std::error_code PosixFileSystem::SyncDirectory(const std::filesystem::path& folder) {
  const Descriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!descriptor.Valid()) return LastError();
  if (!SkipFsync() && ::fsync(descriptor.Get()) != 0) return LastError();
  return {};
}

std::error_code PosixFileSystem::LastWriteTime(const std::filesystem::path& file, Clock::time_point& time) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return LastError();
  // Both parts are added before the cut to the clock's precision: 5 s and 250000000 ns become 5.25
  // s after the epoch.
  const auto since = std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
  time = Clock::time_point(std::chrono::duration_cast<Clock::duration>(since));
  return {};
}

std::error_code PosixFileSystem::Exists(const std::filesystem::path& file, bool& exists) {
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0) {
    exists = true;
    return {};
  }
  exists = false;
  // ENOTDIR means that a part of the path is not a folder, so nothing can have that name. stat
  // follows symbolic links, so one that points nowhere counts as missing too.
  if (errno == ENOENT || errno == ENOTDIR) return {};
  return LastError();
}

}  // namespace Engine
