/*
 * Tests that a file is replaced as a whole or left as it was, by writing into a temporary folder
 * and reading the result back. Injected faults cut writes short or make a chosen step fail, and
 * the folder listing shows whether a temporary file was left behind.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace sorvin {
namespace {

class AtomicFileTest : public ::testing::Test {
 protected:
  // The fault settings outlive a single write, so they are cleared on both sides of each test to
  // keep one from affecting the next.
  void SetUp() override { SetAtomicWriteFaultsForTesting({}); }
  void TearDown() override { SetAtomicWriteFaultsForTesting({}); }

  std::string Read(const std::filesystem::path& p) {
    std::string s;
    EXPECT_TRUE(ReadWholeFile(p, s));
    return s;
  }
  test::TempFolder dir_;
};

TEST_F(AtomicFileTest, WritesReplacesAndCreatesFolders) {
  auto file = dir_.path() / "a" / "b" / "save.dat";
  std::string big(100000, '\0');
  // The pattern runs through all 256 byte values, including zero, so text handling or stopping at
  // a null byte would show.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  ASSERT_TRUE(AtomicWriteFile(file, "old"));
  ASSERT_TRUE(AtomicWriteFile(file, big));
  EXPECT_EQ(Read(file), big);
  ASSERT_TRUE(AtomicWriteFile(file, "", false));
  EXPECT_EQ(Read(file), "");
  EXPECT_EQ(dir_.ListFiles(), "a/b/save.dat");
}

TEST_F(AtomicFileTest, ALinkInTheTargetsPlaceIsReplacedNotFollowed) {
  auto victim = dir_.path() / "victim.txt";
  ASSERT_TRUE(AtomicWriteFile(victim, "keep"));
  auto file = dir_.path() / "system.dat";
  std::filesystem::create_symlink(victim, file);
  ASSERT_TRUE(AtomicWriteFile(file, "new"));
  EXPECT_FALSE(std::filesystem::is_symlink(file));
  EXPECT_EQ(Read(file), "new");
  EXPECT_EQ(Read(victim), "keep");
}

TEST_F(AtomicFileTest, ShortWritesAreContinued) {
  AtomicWriteFaults faults;
  // At 3 bytes a write, the 16 bytes need six writes: five full ones and a last one of 1 byte.
  faults.max_chunk = 3;
  SetAtomicWriteFaultsForTesting(faults);
  auto file = dir_.path() / "f";
  ASSERT_TRUE(AtomicWriteFile(file, "0123456789abcdef"));
  EXPECT_EQ(Read(file), "0123456789abcdef");
}

TEST_F(AtomicFileTest, EveryFailedStepLeavesTheOldFileAndNoTemp) {
  struct Case {
    const char* what;
    AtomicWriteFaults faults;
  } cases[] = {
      {"no space at once", {.fail_after_bytes = 0}},
      {"no space midway", {.fail_after_bytes = 5, .max_chunk = 2}},
      {"fsync", {.fail_fsync = true}},
      {"rename", {.fail_rename = true}},
  };
  auto file = dir_.path() / "system.snm";
  ASSERT_TRUE(AtomicWriteFile(file, "the old bytes"));
  for (const auto& c : cases) {
    SetAtomicWriteFaultsForTesting(c.faults);
    EXPECT_FALSE(AtomicWriteFile(file, "new bytes that must not land")) << c.what;
    // The faults are cleared before checking, and the listing must then show the target alone,
    // which proves that the temporary file is gone.
    SetAtomicWriteFaultsForTesting({});
    EXPECT_EQ(Read(file), "the old bytes") << c.what;
    EXPECT_EQ(dir_.ListFiles(), "system.snm") << c.what;
  }
}

TEST_F(AtomicFileTest, RealFailuresReportFalse) {
  auto blocker = dir_.path() / "plain";
  ASSERT_TRUE(AtomicWriteFile(blocker, "x"));
  EXPECT_FALSE(AtomicWriteFile(blocker / "inside", "y"));  // parent is a regular file
  EXPECT_FALSE(AtomicWriteFile(dir_.path(), "y"));         // target is a folder
  EXPECT_EQ(dir_.ListFiles(), "plain");
}

TEST_F(AtomicFileTest, ReadingWhatIsNotAFileFails) {
  // The stale text shows that a failed read empties the output instead of leaving old content in
  // it.
  std::string out = "stale";
  EXPECT_FALSE(ReadWholeFile(dir_.path() / "missing", out));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(ReadWholeFile(dir_.path(), out));
}

}  // namespace
}  // namespace sorvin
