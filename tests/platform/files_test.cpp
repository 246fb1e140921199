// The host-file boundary: name mapping, case-insensitive resolution, times and atomic copies.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/text_encoding.h"
#include "tests/support/temp_folder.h"

namespace sorvin {
namespace {

class HostFilesTest : public ::testing::Test {
 protected:
  std::string Make(const std::string& rel, const std::string& data = "x") { return folder_.Write(rel, data); }
  std::string P(const std::string& rel) const { return folder_.Path(rel); }
  test::TempFolder folder_;
};

TEST(HostPaths, EnginePathsMapToUtf8WithSlashes) {
  EXPECT_EQ(EngineToHostPath("data\\bg\\a.png"), "data/bg/a.png");
  // 表 is 0x95 0x5C in CP932: its trail byte is not a separator.
  EXPECT_EQ(EngineToHostPath(std::string(Jp("表示")) + "\\x"), "表示/x");
  EXPECT_EQ(EngineToHostPath("\x81"), std::nullopt);
  EXPECT_TRUE(HostNamesEqualIgnoringCase("BG01.Png", "bg01.png"));
  EXPECT_FALSE(HostNamesEqualIgnoringCase("Ａ.png", "ａ.png")) << "full-width letters are not folded";
  EXPECT_EQ(JoinHostPath("/a/", "b"), "/a/b");
}

TEST_F(HostFilesTest, ResolvesEveryComponentIgnoringCase) {
  std::string file = Make("Data/Sub/BG01.png");
  EXPECT_EQ(ResolveHostPathIgnoringCase(P("data/SUB/bg01.PNG")), file);
  EXPECT_EQ(ResolveHostPathIgnoringCase(P("data/sub/missing.png")), std::nullopt);
  // The exact spelling wins where both exist.
  std::string lower = Make("Data/Sub/bg01.png");
  EXPECT_EQ(ResolveHostPathIgnoringCase(lower), lower);
  EXPECT_EQ(ResolveHostPathIgnoringCase(""), std::nullopt);
}

TEST_F(HostFilesTest, ListsFoldersWithTheirKinds) {
  Make("d/f.txt");
  Make("d/sub/g.txt");
  auto entries = ListHostDirectory(P("d"));
  ASSERT_EQ(entries.size(), 2u);
  for (const auto& e : entries) {
    EXPECT_EQ(e.is_dir, e.name == "sub");
    EXPECT_EQ(e.is_file, e.name == "f.txt");
  }
  EXPECT_TRUE(ListHostDirectory(P("none")).empty());
  EXPECT_TRUE(IsHostDirectory(P("d")));
  EXPECT_FALSE(IsHostFile(P("d")));
  EXPECT_EQ(HostFileSize(P("d")), std::nullopt);
  EXPECT_EQ(OpenHostFileForReading(P("d")), nullptr);
}

TEST_F(HostFilesTest, FileTimesUseHundredNanosecondsSince1601) {
  std::string f = Make("t.bin");
  // 2001-09-09 01:46:40 UTC is 10^9 seconds after 1970.
  uint64_t filetime = (1000000000ull + 11644473600ull) * 10000000ull + 1234500;
  ASSERT_TRUE(SetHostFileTime(f, filetime));
  EXPECT_EQ(HostFileTime(f), filetime);
  EXPECT_EQ(HostFileTime(P("none")), std::nullopt);
}

TEST_F(HostFilesTest, CopiesKeepTheTimeAndLeaveNoTemporaryFile) {
  std::string src = Make("src.arc", std::string(200000, 'q'));
  std::string dst = Make("out/dst.arc", "old");
  ASSERT_TRUE(SetHostFileTime(src, 130000000000000000ull));
  ASSERT_TRUE(CopyHostFile(src, dst));
  EXPECT_EQ(HostFileSize(dst), 200000u);
  EXPECT_EQ(HostFileTime(dst), 130000000000000000ull);
  EXPECT_EQ(ListHostDirectory(P("out")).size(), 1u);
  // A copy that cannot be made leaves the target as it was.
  EXPECT_FALSE(CopyHostFile(P("none"), dst));
  EXPECT_FALSE(CopyHostFile(src, P("no/folder/x")));
  EXPECT_EQ(HostFileSize(dst), 200000u);
}

// A game folder may plant links or special files where the engine writes; each write either
// lands in a regular file of that name or fails, and the file behind a link stays as it was.
TEST_F(HostFilesTest, WritesNeverGoThroughALinkOrIntoASpecialFile) {
  std::string victim = Make("victim.txt", "keep");
  std::filesystem::create_symlink(victim, P("log.txt"));
  EXPECT_FALSE(AppendHostFile(P("log.txt"), "script text"));
  ::mkfifo(P("fifo").c_str(), 0644);
  EXPECT_FALSE(AppendHostFile(P("fifo"), "x")) << "a FIFO must be refused, not waited on";
  std::filesystem::create_directory(P("dir"));
  EXPECT_FALSE(AppendHostFile(P("dir"), "x"));

  // A copy replaces the link itself.
  std::string src = Make("src.arc", "new");
  std::filesystem::create_symlink(victim, P("copy.arc"));
  ASSERT_TRUE(CopyHostFile(src, P("copy.arc")));
  EXPECT_FALSE(std::filesystem::is_symlink(P("copy.arc")));
  EXPECT_EQ(HostFileSize(P("copy.arc")), 3u);
  EXPECT_EQ(HostFileSize(victim), 4u);

  EXPECT_TRUE(AppendHostFile(P("new.log"), "ab"));
  EXPECT_TRUE(AppendHostFile(P("new.log"), "cd"));
  EXPECT_EQ(HostFileSize(P("new.log")), 4u);
  EXPECT_FALSE(AppendHostFile(P("no/folder/x.log"), "x"));
}

TEST_F(HostFilesTest, CreatesNestedFolders) {
  EXPECT_TRUE(CreateHostFolders(P("a/b/c")));
  EXPECT_TRUE(IsHostDirectory(P("a/b/c")));
  EXPECT_TRUE(CreateHostFolders(P("a/b/c")));
  Make("file");
  EXPECT_FALSE(CreateHostFolders(P("file/sub")));
  EXPECT_TRUE(RemoveHostFile(P("file")));
  EXPECT_FALSE(RemoveHostFile(P("file")));
}

}  // namespace
}  // namespace sorvin
