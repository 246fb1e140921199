// The start-up pieces that need no window: run mode, development file, folders, geometry, the
// single-instance lock and the command line.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/command_line.h"
#include "app/data_sets.h"
#include "app/dev_file.h"
#include "app/window_geometry.h"
#include "host/file_layer.h"
#include "platform/instance_lock.h"
#include "platform/process.h"
#include "tests/support/archive_writer.h"
#include "tests/support/case_names.h"
#include "tests/support/temp_folder.h"
#include "vm/exec/run_mode.h"

namespace sorvin {
namespace {

using test::TempFolder;

// Runs in a fresh folder as the current folder, as the start-up does in the game's folder.
class InFolder : public ::testing::Test {
 protected:
  // The old folder is read before the change, since TearDown needs it to go back.
  void SetUp() override {
    previous_ = CurrentHostFolder();
    ASSERT_TRUE(ChangeCurrentHostFolder(dir_.path().string()));
    ResetFileLayerForTesting();
  }
  void TearDown() override {
    ResetFileLayerForTesting();
    SetRunMode(-2);
    // Leaves the temporary folder before dir_ is destroyed, which happens after TearDown.
    ChangeCurrentHostFolder(previous_);
  }
  TempFolder dir_;
  std::string previous_;
};

struct RunModeCase {
  const char* what;
  std::vector<std::string> files;  // "!name" writes an archive
  TRunMode expected;
};

// Found by the test framework through the namespace, so a failing case prints its name rather than
// its raw bytes.
void PrintTo(const RunModeCase& c, std::ostream* os) { *os << c.what; }

class RunModeTest : public InFolder, public ::testing::WithParamInterface<RunModeCase> {};

// The files are made first, because DecideRunMode looks at the current folder, which the fixture
// has set to dir_.
TEST_P(RunModeTest, DecidedByTheDevelopmentDataSets) {
  for (const std::string& f : GetParam().files) {
    if (f[0] == '!')
      ASSERT_TRUE(test::WriteArchiveFile(dir_.Path(f.substr(1)), test::ArcVersion::kV2, {{"a.txt", "x"}}));
    else
      dir_.Write(f, "x");
  }
  DecideRunMode();
  EXPECT_EQ(GetRunMode(), GetParam().expected) << GetParam().what;
}

// A loose data set folder with a file in it gives development mode, with or without a number in
// its name. Archives alone leave product mode, and they do not outweigh a folder beside them.
INSTANTIATE_TEST_SUITE_P(
    Table, RunModeTest,
    ::testing::Values(RunModeCase{"nothing", {}, kRunProduct},
                      RunModeCase{"update folder with a file", {"update/sorvin.env"}, kRunDevelopment},
                      RunModeCase{"update archive only", {"!update.arc"}, kRunProduct},
                      RunModeCase{"numbered fastdata folder", {"fastdata3/a.sno"}, kRunDevelopment},
                      RunModeCase{"a folder beside archives",
                                  {"!update.arc", "!fastdata.arc", "update5/x.png"},
                                  kRunDevelopment}),
    test::NameFromWhat{});

// Twelve numbered names and the plain one make 13. Index i holds number 12 - i, so index 11 is
// "voice1" and index 12 has no number.
TEST(DataSetNames, NumberedNamesRunDownToThePlainName) {
  std::vector<std::string> n = NumberedDataSetNames("voice");
  ASSERT_EQ(n.size(), 13u);
  EXPECT_EQ(n.front(), "voice12");
  EXPECT_EQ(n[11], "voice1");
  EXPECT_EQ(n.back(), "voice");
}

// A line is cut at whichever of ";" and "//" comes first, then trimmed. So "third;x//y" gives
// "third" and "x//y;z" gives "x", while a line with nothing left before its marker gives no entry.
TEST(DevFileLines, CommentsBlanksAndEmptyLinesAreDropped) {
  struct {
    const char* bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"  D:\\work\\game  ;comment\n", {"D:\\work\\game"}},
      {"\n\n  \r\nfirst\r\n// all comment\nsecond // tail\nthird;x//y\n", {"first", "second", "third"}},
      {"a;b//c", {"a"}},
      {"x//y;z", {"x"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(DevFileLines(c.bytes), c.lines) << c.bytes;
}

// The line has 514 characters: the first 511 fill one entry and the last three become the next, so
// nothing is lost.
TEST(DevFileLines, AnOverlongLineGoesOnAsTheNextLine) {
  std::string bytes = std::string(511, 'a') + "bbb\n";
  EXPECT_EQ(DevFileLines(bytes), (std::vector<std::string>{std::string(511, 'a'), "bbb"}));
}

// The result is 0 when the whole path exists afterwards and 1 on failure. A trailing backslash
// adds no level, and an empty path counts as a failure.
TEST_F(InFolder, CreateDirectoryPathMakesEveryLevelAndKeepsTheCurrentFolder) {
  std::string before = CurrentHostFolder();
  EXPECT_EQ(CreateDirectoryPath("a\\b\\c\\"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "a/b/c"));
  EXPECT_EQ(CurrentHostFolder(), before);
  EXPECT_EQ(CreateDirectoryPath("a\\b"), 0) << "an existing path is done too";
  EXPECT_EQ(CreateDirectoryPath(""), 1);
  dir_.Write("file", "x");
  // A plain file stands where the first level should be, so no folder can be made below it.
  EXPECT_EQ(CreateDirectoryPath("file\\sub"), 1);
}

// Fixed answers for the cache predicate, so the result of the first reading does not depend on the
// disks of the machine running the test.
bool Keep(const std::string&, std::string_view) { return true; }
bool Drop(const std::string&, std::string_view) { return false; }

// Only the first line counts, and the reading itself creates the folder with savedata inside. A
// refused cache empties disk_cache_folder alone; the save folder stays. With no lines the save
// folder is empty.
TEST_F(InFolder, FirstReadingGivesTheSaveFolderAndKeepsTheCacheByThePredicate) {
  std::string folder = dir_.Path("local");
  auto lines = DevFileLines("  " + folder + "  ;where saves go\nignored\n");
  TDevFolders kept = FirstDevReading(lines, CurrentHostFolder(), Keep);
  EXPECT_EQ(kept.save_folder, folder);
  EXPECT_EQ(kept.disk_cache_folder, folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/savedata"));
  TDevFolders dropped = FirstDevReading(lines, CurrentHostFolder(), Drop);
  EXPECT_EQ(dropped.save_folder, folder);
  EXPECT_EQ(dropped.disk_cache_folder, "");
  EXPECT_EQ(FirstDevReading({}, CurrentHostFolder(), Keep).save_folder, "");
}

TEST_F(InFolder, TheGameFolderOnTheSameFileSystemKeepsNoCache) {
  EXPECT_FALSE(KeepDiskCacheByMedium(CurrentHostFolder(), dir_.Path("x")));
}

// The lines count by position: the first is the cache folder and the third the editor, so two
// lines give no editor. The %fn% mark passes through unchanged, and an editor already set wins
// over the file.
TEST(DevFile, SecondReadingTakesTheEditorOnlyWhenNoneIsSet) {
  std::vector<std::string> three{"cache", "ignored", "editor %fn%"};
  TDevSecondReading empty = SecondDevReading(three, "");
  EXPECT_TRUE(empty.has_cache_line);
  EXPECT_EQ(empty.disk_cache_folder, "cache");
  EXPECT_EQ(empty.editor_command, "editor %fn%");
  EXPECT_EQ(SecondDevReading(three, "mine").editor_command, "mine");
  EXPECT_EQ(SecondDevReading({"cache", "x"}, "").editor_command, "");
  EXPECT_FALSE(SecondDevReading({}, "").has_cache_line);
}

// The rows below fill these fields by position, and three bools stand side by side: dev is input,
// at_saved and drop_mode are expected results.
struct GeometryCase {
  const char* what;
  int32_t x, y, save_screenpos;
  bool dev;
  bool at_saved;
  bool drop_mode;
  int32_t want_y, want_h;
};

// At the side limits 160 of the 800 pixels of width are still on the desktop (-640 + 800, and 1920
// - 1760), and at the lowest top 200 of the 600 pixels of height. Past a side limit the saved
// position and screen mode are dropped, while a bad y is only moved into range. With
// save_screenpos 0 the position is not used, yet the screen mode is kept.
TEST(WindowGeometry, Table) {
  // Desktop 0..1920 x 0..1080, client 800 x 600: left limit -640, right limit 1760, lowest top 880.
  const GeometryCase cases[] = {
      {"never saved", -9999, -9999, 1, false, false, true, 0, 600},
      {"just inside on the left", -640, 100, 1, false, true, false, 100, 600},
      {"just outside on the left", -641, 100, 1, false, false, true, 100, 600},
      {"just inside on the right", 1760, 100, 1, false, true, false, 100, 600},
      {"just outside on the right", 1761, 100, 1, false, false, true, 100, 600},
      {"too low is capped", 10, 2000, 1, false, true, false, 880, 600},
      {"above the desktop is raised", 10, -50, 1, false, true, false, 0, 600},
      {"position not wanted", 10, 10, 0, false, false, false, 10, 600},
      {"development adds room", 10, 10, 1, true, true, false, 10, 625},
  };
  for (const GeometryCase& c : cases) {
    TWindowGeometryInput in;
    in.desktop = {0, 0, 1920, 1080};
    in.saved_x = c.x;
    in.saved_y = c.y;
    in.width = 800;
    in.height = 600;
    in.development = c.dev;
    // Given in every row but added only in development, to the height alone: 600 + 25 = 625.
    in.development_extra = 25;
    in.save_screenpos = c.save_screenpos;
    TWindowGeometry g = ComputeWindowGeometry(in);
    EXPECT_EQ(g.at_saved_position, c.at_saved) << c.what;
    EXPECT_EQ(g.drop_saved_screen_mode, c.drop_mode) << c.what;
    EXPECT_EQ(g.y, c.want_y) << c.what;
    EXPECT_EQ(g.height, c.want_h) << c.what;
    EXPECT_EQ(g.width, 800) << c.what;
  }
}

class InstanceLockTest : public ::testing::Test {
 protected:
  // A lock folder of the test's own, so its titles cannot meet the locks of a program running for
  // the same user.
  void SetUp() override { setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1); }
  void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }
  TempFolder dir_;
};

// The refusal holds even between two objects in one process. The refused object can be used again:
// it gets the lock once the first has released it.
TEST_F(InstanceLockTest, ASecondHolderOfTheSameTitleIsRefused) {
  InstanceLock first, second, other;
  EXPECT_EQ(first.Acquire("game"), TInstanceLockResult::kAcquired);
  EXPECT_EQ(second.Acquire("game"), TInstanceLockResult::kAlreadyRunning);
  EXPECT_EQ(other.Acquire("another game"), TInstanceLockResult::kAcquired);
  first.Release();
  EXPECT_EQ(second.Acquire("game"), TInstanceLockResult::kAcquired);
}

TEST_F(InstanceLockTest, TitlesNeverReachOutsideTheLockFolder) {
  std::string path = InstanceLockPath("../../etc/x");
  // Searching backwards from position 0 makes this a test of the prefix. The next check starts
  // after the folder's own length, so dots in the temporary path do not count.
  EXPECT_EQ(path.rfind(dir_.path().string() + "/sorvin-", 0), 0u) << path;
  EXPECT_EQ(path.find("..", dir_.path().string().size()), std::string::npos);
}

TEST_F(InstanceLockTest, AnUnwritableFolderIsAFailureNotASecondInstance) {
  // Replaces the folder set by SetUp with one that was never created, so no lock file can be made
  // there.
  setenv("XDG_RUNTIME_DIR", dir_.Path("missing").c_str(), 1);
  InstanceLock lock;
  EXPECT_EQ(lock.Acquire("game"), TInstanceLockResult::kFailed);
}

// The joined text keeps the order given. No arguments at all is valid and gives an empty folder,
// whereas a second folder, or a debugger switch without a purely numeric value, is refused.
TEST(CommandLine, FolderAndDebuggerSwitchInAnyOrder) {
  std::string why;
  auto a = ParseCommandLine({"/DEBUG:1234", "games/demo"}, &why);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->game_folder, "games/demo");
  EXPECT_EQ(a->debug_switch, "/DEBUG:1234");
  EXPECT_EQ(a->joined, "/DEBUG:1234 games/demo");
  auto none = ParseCommandLine({}, &why);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->game_folder, "");
  EXPECT_FALSE(ParseCommandLine({"a", "b"}, &why));
  EXPECT_FALSE(ParseCommandLine({"/DEBUG:"}, &why));
  EXPECT_FALSE(ParseCommandLine({"/DEBUG:12x"}, &why));
  auto help = ParseCommandLine({"--help"}, &why);
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->help);
  EXPECT_EQ(help->game_folder, "") << "--help is no folder name";
}

}  // namespace
}  // namespace sorvin
