// A real full disk: a tiny tmpfs, filled up while the game keeps saving. Needs the right to
// mount (root in a container); skipped where that is not given.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "PersistenceTestSupport.h"

namespace {

using namespace PersistenceTest;
using Quillfern::Persistence::Distributor;

class TinyDisk : public testing::Test {
 protected:
  void SetUp() override {
    mountPoint = folder.Path() / "disk";
    std::filesystem::create_directories(mountPoint);
    if (::mount("mergecamp-test", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    mounted = true;
  }
  void TearDown() override {
    if (mounted) ::umount2(mountPoint.c_str(), MNT_DETACH);
  }

  // Writes until the disk is full; the file is the room given back later.
  void Fill() {
    const int fd = ::open((mountPoint / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    EXPECT_EQ(errno, ENOSPC);
    ::close(fd);
  }

  TempFolder folder;
  std::filesystem::path mountPoint;
  bool mounted = false;
};

TEST_F(TinyDisk, AFullDiskIsReportedLosesNothingAndSavingResumes) {
  Session session(mountPoint);
  session.StampAll(1);
  session.Pass();
  session.StampAll(2);
  session.Pass();
  ASSERT_TRUE(session.Errors.empty());

  Fill();
  session.StampAll(3);
  session.Pass();
  EXPECT_FALSE(session.Errors.empty());
  for (const auto error : session.Errors) EXPECT_EQ(error, Distributor::Error::OutOfMemory);
  for (const auto& key : SlotKeys()) EXPECT_TRUE(session.State().Find(key)->IsDirty(0)) << key;
  {
    Session reader(mountPoint);
    EXPECT_EQ(reader.Stamps(), std::vector<int>(6, 2)) << "what was saved before is all there";
  }

  std::filesystem::remove(mountPoint / "filler");
  session.Pass();
  for (const auto& key : SlotKeys()) EXPECT_FALSE(session.State().Find(key)->IsDirty(0)) << key;
  Session reader(mountPoint);
  EXPECT_EQ(reader.Stamps(), std::vector<int>(6, 3));
}

}  // namespace
