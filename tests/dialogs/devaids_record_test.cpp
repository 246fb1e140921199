// The script position and the message record, driven through the message engine's own text
// commands and text instruction as the scripts drive them.
#include <gtest/gtest.h>

#include "dialogs/devaids/message_record.h"
#include "graphics/text/message_console.h"
#include "graphics/text/text_command.h"
#include "host/clipboard.h"
#include "platform/clipboard.h"
#include "platform/text_encoding.h"
#include "tests/dialogs/devaids_fixture.h"
#include "tests/support/assembler.h"
#include "vm/exec/script_thread.h"
#include "vm/objects/script_object.h"

namespace sorvin::test {
namespace {

// Text commands are run as a script would run them, and the results are read from the window
// title, the message record and a clipboard double. FakeClipboard makes itself the backend on
// construction and puts the previous one back on destruction. MessageRecordTest supplies the
// script position by installing a small object, making a thread current and setting its frame by
// hand before the aids are installed. ShowOneMessage then plays one message, and the last test
// uses a TMessageRecord directly.
class FakeClipboard : public ClipboardBackend {
 public:
  FakeClipboard() : previous_(SetClipboardBackend(this)) {}
  ~FakeClipboard() override { SetClipboardBackend(previous_); }
  std::optional<std::string> GetText() override { return text; }
  bool SetText(std::string_view t) override {
    text = t;
    ++sets;
    return true;
  }
  std::string text;
  // Counting the writes tells an empty text that was copied from no copy at all.
  int sets = 0;

 private:
  ClipboardBackend* previous_;
};

// A script running in START.SNO at line 40, with the aids installed behind the message engine.
class MessageRecordTest : public DevAidsTest {
 protected:
  void SetUp() override {
    DevAidsTest::SetUp();
    ResetMessageConsoleForTesting();
    TParsedObject parsed;
    std::string why;
    // The function only has to parse and be installed; these tests never execute it.
    ASSERT_TRUE(ParseScriptObject(AssembleOrFail(".func $main@START\npush_int 0\nreturn"), parsed, &why))
        << why;
    TScriptObject* object = InstallScriptObject("START.SNO", 1, std::move(parsed), nullptr);
    SwitchThread(CreateScriptThread(0));
    // The code address lies inside the installed object and the line is set by hand, so the
    // position reads as START and 40 without running an instruction.
    CurrentFrame()->code = object->code + 1;
    CurrentFrame()->line = 40;
    SyncExecContext();
    InstallDeveloperAids({});
    ResetClipboardAppendForTesting();
  }
  // Threads go before objects, because the current frame still points into the object's code.
  void TearDown() override {
    FreeAllThreads();
    FreeAllScriptObjects();
    ResetMessageConsoleForTesting();
    ResetClipboardAppendForTesting();
    DevAidsTest::TearDown();
  }
  // The page-end command, the window clear, one text and a line break, as a message runs.
  void ShowOneMessage(const char* utf8) {
    ExecTextCommand("p", true);
    ExecTextCommand("w", true);
    AppendMessageText(Jp(utf8));
    ExecTextCommand("n", true);
  }
  FakeClipboard clipboard_;
};

// The header ends in a bare \n, while message breaks are \r\n. Copying adds two breaks after the
// text, which is why the unfinished second line ends in \r\n\r\n.
TEST_F(MessageRecordTest, APageEndShowsThePositionAndTheRecordStartsWithIt) {
  ShowOneMessage("こんにちは");
  EXPECT_EQ(window_.title(), "START(40)");
  EXPECT_EQ(GetScriptPosition().name, "START");
  EXPECT_EQ(GetMessageRecord().text(), std::string("START.sns(40)\n") + Jp("こんにちは") + "\r\n");
  AppendMessageText(Jp("二行目"));
  CopyMessageRecord();
  EXPECT_EQ(clipboard_.text,
            std::string("START.sns(40)\n") + Jp("こんにちは") + "\r\n" + Jp("二行目") + "\r\n\r\n");
}

// The header is rebuilt with the line current at the clear, so 41 replaces 40 and the first text
// is gone.
TEST_F(MessageRecordTest, ClearingTheWindowRestartsTheRecord) {
  ShowOneMessage("一");
  CurrentFrame()->line = 41;
  ShowOneMessage("二");
  EXPECT_EQ(GetMessageRecord().text(), std::string("START.sns(41)\n") + Jp("二") + "\r\n");
}

// The clipboard is written even for an empty record, and holds just the two closing breaks.
TEST_F(MessageRecordTest, CopyingWithoutAnyMessageGivesAnEmptyRecordAndItsBreaks) {
  CopyMessageRecord();
  EXPECT_EQ(clipboard_.sets, 1);
  EXPECT_EQ(clipboard_.text, "\r\n\r\n");
}

// The same calls as in the other tests run here with mode 2, so the title stays as the fixture
// made it and the clipboard is not written even once.
TEST_F(MessageRecordTest, ProductModeKeepsTheTitleTheRecordAndTheClipboard) {
  SetRunMode(2);
  ShowOneMessage("こんにちは");
  ShowExecOutProgress("eternal");
  CopyMessageRecord();
  EXPECT_EQ(window_.title(), "GAME");
  EXPECT_EQ(GetMessageRecord().text(), "");
  EXPECT_EQ(clipboard_.sets, 0);
}

TEST_F(MessageRecordTest, TheFinalReleaseStepsShowInTheTitle) {
  ShowExecOutProgress("ReleaseSpriteAll");
  EXPECT_EQ(window_.title(), "ReleaseSpriteAll");
}

TEST(MessageRecordLimit, StopsAt8191BytesOnACharacterBoundary) {
  TMessageRecord record;
  record.Begin("A", 1);  // "A.sns(1)\n": 9 bytes
  // The 9 header bytes and these 8181 make 8190, leaving room for a single byte below the limit.
  record.Append(std::string(8181, 'x'));
  record.Append("\x82\xA0");  // would end at 8192: the whole character is dropped
  EXPECT_EQ(record.text().size(), 8190u);
  // The limit is applied by character, not by call: y fills byte 8191 and is kept, while the
  // two-byte character after it is dropped.
  record.Append("y\x82\xA0");
  EXPECT_EQ(record.text().size(), 8191u);
  EXPECT_EQ(record.text().back(), 'y');
  record.Append("z");
  EXPECT_EQ(record.text().size(), 8191u);
}

}  // namespace
}  // namespace sorvin::test
