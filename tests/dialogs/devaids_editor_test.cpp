// The editor jump: the source beside the object's folder, the template's argument vector, and
// nothing at all in product mode.
#include <gtest/gtest.h>

#include "dialogs/devaids/editor_launch.h"
#include "host/callbacks.h"
#include "platform/text_encoding.h"
#include "tests/dialogs/devaids_fixture.h"

namespace sorvin::test {
namespace {

// A test writes an object file, sets an editor template and calls OpenEditorAtLine, then compares
// the argument vectors caught by the fixture's recording starter, so no real editor runs. Source
// lookup is tested on its own through FindEditorSource. Leaving full screen is observed through a
// callback that bumps a counter. The counter, the callback and the template live outside the test
// object, so SetUp and TearDown have to put them back around each test.
class EditorJump : public DevAidsTest {
 protected:
  // The base SetUp has to run first: it moves the current directory into game_ and resets the file
  // layer that WriteObject registers with.
  void SetUp() override {
    DevAidsTest::SetUp();
    SetLeaveFullScreenCallback([] { ++left_full_screen(); });
    left_full_screen() = 0;
  }
  // The callback and the template are cleared so that the next test starts without an editor.
  void TearDown() override {
    SetLeaveFullScreenCallback(nullptr);
    SetEditorCommand("");
    DevAidsTest::TearDown();
  }
  // The game's objects in "scripts/obj" of the data set "update".
  void WriteObject(const std::string& folder = "update/scripts/obj") {
    game_.Write(folder + "/START.SNO", "object");
    ASSERT_EQ(RegisterArchiveSource("update", false), 0);
  }
  // A function-level static lets the captureless lambda in SetUp reach the counter.
  static int& left_full_screen() {
    static int n = 0;
    return n;
  }
};

// With the object in update/scripts/obj, the source is looked for one folder up, in
// update/scripts. Both kinds of source exist there, and the .txt is taken.
TEST_F(EditorJump, TheTxtSourceInTheParentOfTheObjectFolderWins) {
  WriteObject();
  std::string txt = game_.Write("update/scripts/START.txt", "");
  game_.Write("update/scripts/START.sns", "");
  EXPECT_EQ(FindEditorSource("START"), txt);
  SetEditorCommand("sakura.exe -Y=%line% %fn%");
  OpenEditorAtLine("START.SNO", 40);
  EXPECT_EQ(Started(), (std::vector<std::vector<std::string>>{{"sakura.exe", "-Y=40", txt}}));
  EXPECT_EQ(left_full_screen(), 1);
}

TEST_F(EditorJump, OnlyAnSnsSourceIsTakenIgnoringCase) {
  WriteObject();
  std::string sns = game_.Write("update/scripts/start.SNS", "");
  EXPECT_EQ(FindEditorSource("START"), sns);
}

// The name is built from the object's folder: update/deep/er/obj gives update/deep/er/START.sns,
// although no such file exists.
TEST_F(EditorJump, WithoutAnySourceTheSnsPathIsNamedAnyway) {
  WriteObject("update/deep/er/obj");
  EXPECT_EQ(FindEditorSource("START"), game_.Path("update/deep/er/START.sns"));
}

TEST_F(EditorJump, AFolderWithBlanksStaysOneArgument) {
  WriteObject("update/my scripts/obj files");
  std::string txt = game_.Write("update/my scripts/START.txt", "");
  // The quotes group the argument and do not reach the editor. The object is also named without
  // .SNO here.
  SetEditorCommand("gedit +%line% \"%fn%\"");
  OpenEditorAtLine("START", 3);
  EXPECT_EQ(Started(), (std::vector<std::vector<std::string>>{{"gedit", "+3", txt}}));
}

// Only %fn% needs the object looked up, so an unknown name still starts the editor.
TEST_F(EditorJump, ATemplateWithoutTheFileNeedsNoObject) {
  SetEditorCommand("ed -l %line%");
  OpenEditorAtLine("NOWHERE", 8);
  EXPECT_EQ(Started(), (std::vector<std::vector<std::string>>{{"ed", "-l", "8"}}));
}

// One check at the end covers both jumps, because the recorder keeps everything started since
// SetUp.
TEST_F(EditorJump, AnUnknownObjectOrNoEditorStartsNothing) {
  SetEditorCommand("ed %fn%");
  OpenEditorAtLine("NOWHERE.SNO", 8);
  SetEditorCommand("");
  WriteObject();
  OpenEditorAtLine("START.SNO", 8);
  EXPECT_TRUE(Started().empty());
}

TEST_F(EditorJump, ProductModeStartsNoEditor) {
  WriteObject();
  // This template needs no source file, so the run mode alone is what holds the editor back, and
  // full screen is not left either.
  SetEditorCommand("ed -l %line%");
  SetRunMode(2);
  OpenEditorAtLine("START.SNO", 8);
  EXPECT_TRUE(Started().empty());
  EXPECT_EQ(left_full_screen(), 0);
}

}  // namespace
}  // namespace sorvin::test
