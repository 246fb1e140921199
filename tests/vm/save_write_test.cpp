// Writing saves for real: a failed write leaves the slot's old file and says so; the title is
// cut at a character boundary; a save point with saving off keeps the old snapshot.
#include <gtest/gtest.h>

#include "host/file_layer.h"
#include "platform/atomic_file.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/temp_folder.h"
#include "vm/save/save_state.h"

namespace sorvin::test {
namespace {

class SaveWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSaveFolder(folder_.path().string());
    ResetSaveSnapshot();
  }
  void TearDown() override {
    SetAtomicWriteFaultsForTesting({});
    ReleaseSaveSnapshot();
    SetSaveFolder("");
  }
  TempFolder folder_;
};

TEST_F(SaveWrite, AFailedWriteKeepsTheOldFileAndShowsTheError) {
  const std::string old = folder_.Write("savedata/sorvin_0001.sav", "the player's old save");
  const AtomicWriteFaults faults[] = {
      {.fail_after_bytes = 1000}, {.fail_fsync = true}, {.fail_rename = true}};
  for (const AtomicWriteFaults& f : faults) {
    ScriptedBoxes boxes;
    boxes.Answer(BoxAnswer::kOk);
    SetAtomicWriteFaultsForTesting(f);
    EXPECT_FALSE(WriteSaveFile("savedata\\sorvin_0001.sav"));
    SetAtomicWriteFaultsForTesting({});
    ASSERT_EQ(boxes.TextsUtf8().size(), 1u);
    EXPECT_NE(boxes.TextsUtf8()[0].find("ファイルの書き込みでエラーが発生しました"), std::string::npos);
    std::string now;
    ASSERT_TRUE(ReadWholeFile(old, now));
    EXPECT_EQ(now, "the player's old save");
  }
  std::string why;
  EXPECT_FALSE(CheckSaveFile("savedata\\sorvin_0001.sav", &why)) << "the old file is no save";
  EXPECT_TRUE(WriteSaveFile("savedata\\sorvin_0001.sav"));
}

TEST_F(SaveWrite, TheTitleIsCutAtACharacterBoundary) {
  // 63 double-byte characters and one more: the last would straddle byte 127.
  std::string title;
  for (int k = 0; k < 64; ++k) title += "\x82\xa0";
  SetSaveTitle("x" + title);
  EXPECT_EQ(SaveSnapshot().header.title, "x" + title.substr(0, 126));
}

TEST_F(SaveWrite, ASavePointWithSavingOffTakesNothing) {
  SaveFlags().save_point_enabled = 1;
  SaveFlags().save_enabled = 0;
  TakeSavePoint();
  EXPECT_TRUE(SaveSnapshot().frames.empty());
  EXPECT_EQ(SaveSlotFileName(-1, 0), "savedata\\sorvin_last.sav");
  EXPECT_EQ(SaveSlotFileName(10001, 0), "savedata\\sorvin_last.sav");
  EXPECT_EQ(SaveSlotFileName(12, 0), "savedata\\sorvin_0012.sav");
  EXPECT_EQ(SaveSlotFileName(10003, 5), "savedata\\sorvin_quick5.sav") << "the newest quick save";
  EXPECT_EQ(SaveSlotFileName(10010, 5), "savedata\\sorvin_quick6.sav") << "the oldest";
}

}  // namespace
}  // namespace sorvin::test
