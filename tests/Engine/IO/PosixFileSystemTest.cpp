/*
 * Checks the POSIX file operations on real files in a temporary folder made afresh for each test.
 * The calls return an error code that converts to false on success, hence the ASSERT_FALSE on
 * calls that must work, and results come back through reference parameters. Failures are compared
 * with errno values. Expected content is read through the standard library, so the class under
 * test does not vouch for its own writes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Engine/IO/PosixFileSystem.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace PosixFileSystemTests {

namespace fs = std::filesystem;

class PosixFiles : public testing::Test {
 protected:
  PosixFiles() {
    // The process id and test name keep parallel test processes apart; a leftover folder of the
    // same name is cleared before use.
    folder = fs::path(testing::TempDir()) / ("posix_files_" + std::to_string(::getpid()) + "_" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~PosixFiles() override { fs::remove_all(folder); }

  std::string Contents(const fs::path& file) {
    std::ifstream input(file, std::ios::binary);
    std::ostringstream text;
    text << input.rdbuf();
    return text.str();
  }

  fs::path folder;
  Engine::PosixFileSystem files;
};

TEST_F(PosixFiles, WriteReadAndListRegularFiles) {
  ASSERT_FALSE(files.Write(folder / "a.slot", "first", true));
  // The second text is shorter on purpose: without truncation, "2nd" over "first" would read back
  // as "2ndst".
  ASSERT_FALSE(files.Write(folder / "a.slot", "2nd", false));
  // A folder beside the file shows that List returns regular files and leaves folders out.
  fs::create_directory(folder / "sub");
  std::string bytes;
  ASSERT_FALSE(files.Read(folder / "a.slot", bytes));
  EXPECT_EQ(bytes, "2nd");
  std::vector<std::string> names;
  ASSERT_FALSE(files.List(folder, names));
  EXPECT_EQ(names, std::vector<std::string>{"a.slot"});
  // Starts as true so that the call has to clear it. A missing file is an answer here, not an
  // error.
  bool exists = true;
  EXPECT_FALSE(files.Exists(folder / "b.slot", exists));
  EXPECT_FALSE(exists);
  Engine::FileSystem::Clock::time_point written;
  EXPECT_FALSE(files.LastWriteTime(folder / "a.slot", written));
  // The extra second allows for file timestamps and the clock not agreeing exactly.
  EXPECT_LE(written, Engine::FileSystem::Clock::now() + std::chrono::seconds(1));
  EXPECT_FALSE(files.SyncDirectory(folder));
}

// The buffer becomes the slot and the old slot becomes the backup, so "older" is lost and the
// buffer name disappears.
TEST_F(PosixFiles, ReplaceWithBackupKeepsThePreviousTarget) {
  files.Write(folder / "x.buffer", "new", true);
  files.Write(folder / "x.slot", "old", true);
  files.Write(folder / "x.backup", "older", true);
  ASSERT_FALSE(files.ReplaceWithBackup(folder / "x.buffer", folder / "x.slot", folder / "x.backup"));
  EXPECT_EQ(Contents(folder / "x.slot"), "new");
  EXPECT_EQ(Contents(folder / "x.backup"), "old");
  EXPECT_FALSE(fs::exists(folder / "x.buffer"));
}

TEST_F(PosixFiles, FailuresReportTheSystemError) {
  std::string bytes;
  std::vector<std::string> names;
  EXPECT_EQ(files.Read(folder / "missing", bytes).value(), ENOENT);
  EXPECT_EQ(files.List(folder / "missing", names).value(), ENOENT);
  EXPECT_EQ(files.Write(folder / "missing" / "f", "x", true).value(), ENOENT);
  EXPECT_EQ(files.ReplaceWithBackup(folder / "b", folder / "t", folder / "k").value(), ENOENT);
  EXPECT_EQ(files.Delete(folder / "missing").value(), ENOENT);
  files.Write(folder / "file", "x", false);
  // A plain file stands where a parent folder is needed, which gives ENOTDIR and not ENOENT.
  EXPECT_EQ(files.CreateDirectories(folder / "file" / "sub").value(), ENOTDIR);
  EXPECT_EQ(files.Read(folder, bytes).value(), EISDIR);
}

// Folders are listed without files or links, and deleting one never follows a link out of it.
TEST_F(PosixFiles, FoldersAreListedAndDeletedWithoutFollowingLinks) {
  // Lies beside "data", so following a link out of that tree would damage something the test can
  // see.
  const fs::path outside = folder / "outside";
  fs::create_directories(outside);
  files.Write(outside / "keep.slot", "kept", true);
  fs::create_directories(folder / "data" / "snap_a" / "deep");
  files.Write(folder / "data" / "snap_a" / "deep" / "x.slot", "x", true);
  files.Write(folder / "data" / "Economy.slot", "e", true);
  fs::create_directory_symlink(outside, folder / "data" / "snap_link");
  // One link sits next to the listed folder and this one inside the folder to be deleted, to cover
  // both listing and recursive deletion.
  fs::create_directory_symlink(outside, folder / "data" / "snap_a" / "link");

  std::vector<std::string> names;
  ASSERT_FALSE(files.ListFolders(folder / "data", names));
  // Neither the link to a folder nor the plain file is listed, though the link leads to a real
  // folder.
  EXPECT_EQ(names, (std::vector<std::string>{"snap_a"}));

  ASSERT_FALSE(files.DeleteFolder(folder / "data" / "snap_a"));
  EXPECT_FALSE(fs::exists(folder / "data" / "snap_a"));
  EXPECT_EQ(Contents(outside / "keep.slot"), "kept") << "the link inside went, not what it leads to";
  // A link named directly is refused with ENOTDIR, just like the plain file below; its target
  // stays, as the last line checks.
  EXPECT_EQ(files.DeleteFolder(folder / "data" / "snap_link").value(), ENOTDIR);
  EXPECT_EQ(files.DeleteFolder(folder / "data" / "Economy.slot").value(), ENOTDIR);
  EXPECT_EQ(files.DeleteFolder(folder / "data" / "missing").value(), ENOENT);
  EXPECT_EQ(files.ListFolders(folder / "missing", names).value(), ENOENT);
  EXPECT_TRUE(fs::exists(outside / "keep.slot"));
}

}  // namespace
