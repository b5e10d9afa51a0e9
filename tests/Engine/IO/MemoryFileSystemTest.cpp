#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

#include "Engine/IO/MemoryFileSystem.h"

// The in-memory files behave as the save code expects of a disk: missing folders and files
// fail with ENOENT, a replace keeps the old target as the backup.
namespace MemoryFileSystemTests {

TEST(MemoryFileSystem, KeepsFilesInTheirFolders) {
  Engine::MemoryFileSystem files;
  const auto missing = std::make_error_code(std::errc::no_such_file_or_directory);
  EXPECT_EQ(files.Write("/saves/a.slot", "x", true), missing);  // no folder yet
  ASSERT_FALSE(files.CreateDirectories("/saves/deep"));
  ASSERT_FALSE(files.Write("/saves/a.slot", "one", true));
  ASSERT_FALSE(files.Write("/saves/deep/b.slot", "two", false));
  std::vector<std::string> names;
  ASSERT_FALSE(files.List("/saves", names));
  EXPECT_EQ(names, std::vector<std::string>{"a.slot"});
  EXPECT_EQ(files.List("/elsewhere", names), missing);

  std::string bytes;
  ASSERT_FALSE(files.Read("/saves/./deep/b.slot", bytes));
  EXPECT_EQ(bytes, "two");
  EXPECT_EQ(files.Read("/saves/c.slot", bytes), missing);

  Engine::FileSystem::Clock::time_point first;
  Engine::FileSystem::Clock::time_point second;
  ASSERT_FALSE(files.LastWriteTime("/saves/a.slot", first));
  ASSERT_FALSE(files.LastWriteTime("/saves/deep/b.slot", second));
  EXPECT_LT(first, second);
}

TEST(MemoryFileSystem, ReplaceKeepsTheOldTargetAsBackup) {
  Engine::MemoryFileSystem files;
  ASSERT_FALSE(files.CreateDirectories("/s"));
  ASSERT_FALSE(files.Write("/s/p.buffer", "new", true));
  // No target yet: refused, and the buffer stays.
  EXPECT_TRUE(files.ReplaceWithBackup("/s/p.buffer", "/s/p.slot", "/s/p.backup"));
  bool exists = false;
  ASSERT_FALSE(files.Exists("/s/p.buffer", exists));
  EXPECT_TRUE(exists);

  ASSERT_FALSE(files.Write("/s/p.slot", "old", true));
  ASSERT_FALSE(files.ReplaceWithBackup("/s/p.buffer", "/s/p.slot", "/s/p.backup"));
  std::string bytes;
  ASSERT_FALSE(files.Read("/s/p.slot", bytes));
  EXPECT_EQ(bytes, "new");
  ASSERT_FALSE(files.Read("/s/p.backup", bytes));
  EXPECT_EQ(bytes, "old");
  ASSERT_FALSE(files.Exists("/s/p.buffer", exists));
  EXPECT_FALSE(exists);
  EXPECT_FALSE(files.Delete("/s/p.backup"));
  EXPECT_TRUE(files.Delete("/s/p.backup"));
}

}  // namespace MemoryFileSystemTests
