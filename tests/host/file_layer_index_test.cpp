// Folder data sets: which files the scan indexes, duplicates, and the progress hook.
#include <filesystem>

#include "tests/host/file_layer_fixture.h"

namespace sorvin::test {
namespace {

using FileLayerIndexTest = FileLayerTest;

// The hook is a plain function without arguments, so it counts in a global that the test must set
// to zero before it registers.
int scanned_files = 0;
void CountScan() { ++scanned_files; }

TEST_F(FileLayerIndexTest, ScanSkipsToolFilesAndFoldersAndRecursesIntoTheRest) {
  // Each file holds its own relative path as content, so a read by bare name proves which file was
  // found.
  const char* indexed[] = {"keep.png", "Backup/capital.png", "deep/deeper/deepest/deep.png", "noext"};
  // Letter case differs on purpose: .BAT, MDB and Mdb are skipped like their lower-case forms, yet
  // the folder Backup above is indexed while oldbackup is not. The bare names are all distinct, so
  // no duplicate question can arise.
  const char* skipped[] = {"skip.txt",      "skip.BAT",        "skip.lnk",        "skip.exe",
                           "skip.Db",       "oldbackup/b.png", "DebugInfo/d.png", "MDB/m.png",
                           ".hidden/h.png", ".h.png",          "trail./t.png",    "x/Mdb/n.png"};
  for (const char* f : indexed) Write(std::string("data/") + f, f);
  for (const char* f : skipped) Write(std::string("data/") + f, f);
  // The link leads back to the top of the data set. Following it would find the same files again,
  // raising the count above 4 and asking about duplicates.
  std::filesystem::create_directory_symlink(Abs("data"), Abs("data/deep/loop"));
  scanned_files = 0;
  SetScanProgressHook(CountScan);
  ASSERT_EQ(RegisterArchiveSource("data", false), 0);
  EXPECT_EQ(scanned_files, 4);
  for (const char* f : indexed) {
    std::string base = std::filesystem::path(f).filename().string();
    EXPECT_EQ(Contents(base), f) << f;
  }
  for (const char* f : skipped) {
    std::string base = std::filesystem::path(f).filename().string();
    EXPECT_EQ(DataFileExists(base), 0) << f;
  }
}

TEST_F(FileLayerIndexTest, FolderOfSkippedFilesCountsAsAbsent) {
  Write("texts/a.txt", "a");
  Write("texts/b.bat", "b");
  Write("texts/sub/c.TXT", "c");
  Write("texts/\xF0\x9F\x98\x80.png", "no CP932 form");
  // The folder exists and holds files, but none can be indexed, so the result is the same -1 as
  // for a missing data set.
  EXPECT_EQ(RegisterArchiveSource("texts", false), -1);
}

TEST_F(FileLayerIndexTest, DuplicateNamesAskAndTheFirstFoundWins) {
  Write("data/one/same.png", "one");
  Write("data/two/SAME.png", "two");
  boxes_.Answer(BoxAnswer::kRetry);
  ASSERT_EQ(RegisterArchiveSource("data", false), 0);
  ASSERT_EQ(boxes_.shown().size(), 1u);
  // The box names the folder found first; lookups give that one.
  std::string text = boxes_.TextsUtf8()[0];
  // The order in which a folder lists its entries is not fixed, so the test reads from the box
  // which one came first and expects the lookup to agree with it.
  bool one_first = text.find(Abs("data/one")) < text.find(Abs("data/two"));
  std::string first = one_first ? "data/one" : "data/two";
  std::string second = one_first ? "data/two" : "data/one";
  EXPECT_EQ(text, "ファイル[ same.png ]が[ " + Abs(first) + " ]と[ " + Abs(second) + " ]に存在します");
  EXPECT_EQ(Contents("Same.png"), one_first ? "one" : "two");

  ResetFileLayerForTesting();
  // Retry accepted the duplicate and went on with the scan; Cancel at the same question quits.
  boxes_.Answer(BoxAnswer::kCancel);
  EXPECT_THROW(RegisterArchiveSource("data", false), QuitCalled);
}

// Unlike a loaded archive, a folder is scanned afresh on each registration: the new file appears
// and the removed one is gone, so no old entries may survive.
TEST_F(FileLayerIndexTest, RegisteringAFolderAgainRescansIt) {
  Write("scenario/a.sno", "a");
  ASSERT_EQ(RegisterArchiveSource("scenario", false), 0);
  EXPECT_EQ(DataFileExists("b.sno"), 0);
  Write("scenario/b.sno", "b");
  std::filesystem::remove(Abs("scenario/a.sno"));
  ASSERT_EQ(RegisterArchiveSource("scenario", false), 0);
  EXPECT_EQ(Contents("b.sno"), "b");
  EXPECT_EQ(DataFileExists("a.sno"), 0);
}

}  // namespace
}  // namespace sorvin::test
