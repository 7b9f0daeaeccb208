#include "platform/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/bytes.h"
#include "support/environment.h"
#include "support/fake_disk.h"

namespace hx::test {
namespace {

TEST(File, TransfersAreWholeOrFailAtAnyOffset) {
  const TempFolder folder;
  File file = File::Create(folder / "a");
  constexpr uint64_t kFar = uint64_t{5} << 30;
  file.Seek(kFar);
  ASSERT_TRUE(file.Write({AsBytes("ab"), {}, AsBytes("cd")}));
  ASSERT_TRUE(file.WriteAt(kFar + 1, AsBytes("X")));
  EXPECT_EQ(file.position(), kFar + 4);
  EXPECT_EQ(file.Size(), kFar + 4);

  Bytes read(4);
  EXPECT_TRUE(File::OpenForReading(folder / "a").ReadAt(kFar, read));
  EXPECT_EQ(AsText(read), "aXcd");
  EXPECT_FALSE(file.ReadAt(kFar + 1, read));
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(file.Write(read));
  EXPECT_FALSE(File::Create(folder / "missing/a").isOpen());
}

TEST(File, CreateEmptiesARegularFileAndRefusesAnythingElseAtOnce) {
  const TempFolder folder;
  WriteWholeFile(folder / "a", "old");
  File file = File::Create(folder / "a");
  ASSERT_TRUE(file.isOpen());
  EXPECT_EQ(file.Size(), 0u);
  ASSERT_TRUE(file.Write(AsBytes("new")));
  EXPECT_EQ(ReadWholeFile(folder / "a"), "new");

  // Neither waits for a reader nor takes what would be written.
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/null", folder / "device");
  for (const char* name : {"fifo", "device"}) {
    errno = 0;
    EXPECT_FALSE(File::Create(folder / name).isOpen()) << name;
    EXPECT_EQ(errno, EINVAL) << name;
  }
}

TEST(File, AFullDiskFailsTheWriteButNotWhatWasReserved) {
  const TempFolder folder;
  const FakeDisk disk(10);
  File reserved = File::Create(folder / "reserved");
  File other = File::Create(folder / "other");
  ASSERT_TRUE(reserved.Reserve(0, 6));
  ASSERT_TRUE(other.Write(AsBytes("ab")));
  EXPECT_FALSE(other.Write({AsBytes("c"), AsBytes("def")}));
  EXPECT_EQ(other.position(), 2u);
  EXPECT_EQ(ReadWholeFile(folder / "other"), "abcd");
  EXPECT_TRUE(reserved.Write(AsBytes("123456")));
}

TEST(File, AUniqueFileIsPrivateAndLiesInTheTemporaryFolder) {
  const TempFolder folder;
  const ScopedEnv variable("TMPDIR", folder.path().c_str());
  std::string path;
  ASSERT_TRUE(File::CreateUnique(DefaultTempFolder() + "x", path).isOpen());
  EXPECT_EQ(std::filesystem::path(path).parent_path(), folder.path());
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms{0600});
  EXPECT_TRUE(IsFolder(folder.path()));
  EXPECT_FALSE(IsFolder(path));
  EXPECT_GT(FreeSpace(path), 0u);
  EXPECT_TRUE(RemoveFile(path));
  EXPECT_EQ(FreeSpace(path), std::nullopt);
}

}  // namespace
}  // namespace hx::test
