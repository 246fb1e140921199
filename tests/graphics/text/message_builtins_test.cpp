// The message and history built-ins through the dispatcher.
#include <gtest/gtest.h>

#include "graphics/text/history.h"
#include "graphics/text/message_console.h"
#include "graphics/text/text_command.h"
#include "tests/graphics/builtin_fixture.h"

namespace sorvin::test {
namespace {

constexpr uint32_t kSet = 0x403960f8, kGetX = 0x5131e234, kVoiceName = 0x25d92502, kVoiceTop = 0x507f22c6,
                   kVoiceHeight = 0x824d124f, kSuppress = 0xd4066e31, kResume = 0x4133d7a9,
                   kPageCount = 0x88b4b26c, kPrevPage = 0x0c6d0129;

// The console, the history and the registered families outlive a single test, and the tests write
// to Console() directly, so state is reset both before and after each one.
class MessageBuiltins : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    for (const TBuiltinFamily* f : {&kMessageBuiltins, &kHistoryBuiltins}) {
      // CheckBuiltinFamily returns its complaints, so an empty result means the table is well
      // formed and may be registered.
      ASSERT_TRUE(CheckBuiltinFamily(*f).empty()) << f->name;
      ASSERT_TRUE(RegisterBuiltinFamily(*f));
    }
    ResetMessageConsoleForTesting();
    ClearHistory();
  }
  void TearDown() override {
    ResetMessageConsoleForTesting();
    ClearHistory();
    BuiltinTest::TearDown();
  }
  // The newest record is the given command.
  static bool Logged(std::string_view record) {
    THistoryRecord r;
    // Records are packed against the end of the buffer, and a command takes its text plus 4 bytes.
    // For "z" the newest record therefore starts 5 bytes before the end.
    const int32_t at = kHistoryBytes - static_cast<int32_t>(record.size()) - 4;
    return ReadHistoryRecord(GetHistoryBuffer(), at, r) && r.command && r.text == record;
  }
};

TEST_F(MessageBuiltins, ConsoleSetPlacesTheWindowAndReportsAMissingPage) {
  TPage* page = CreatePage24(100, 100, true);
  EXPECT_EQ(Call(kSet, {H(page), 10, 20, 300, 100}), 0);
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(Console().style.page, page->handle);
  EXPECT_EQ((std::pair{Console().style.x, Console().style.y}), (std::pair{10, 20}));
  Console().style.x = 35;
  // The cursor is reported relative to the window: 35 less the window's left edge at 10 gives 25.
  EXPECT_EQ(Call(kGetX, {}), 25);
  Call(kSet, {987654, 0, 0, 10, 10});
  EXPECT_EQ(LastError(), "console_set : ページが存在しません");
}

TEST_F(MessageBuiltins, VoiceLogIndexesOutsideTheLogReadEmpty) {
  Console().voices[19].name = "last";
  Console().voices[19].top = 7;
  Console().voices[0].height = 3;
  EXPECT_EQ(Call(kVoiceTop, {19}), 7);
  EXPECT_EQ(Call(kVoiceHeight, {0}), 3);
  for (int32_t i : {-1, 20, 0x7FFFFFFF}) {
    EXPECT_EQ(Call(kVoiceTop, {i}), 0) << i;
    EXPECT_EQ(Call(kVoiceHeight, {i}), 0) << i;
    // The name is a string, so this call goes over the value stack by hand: push the index,
    // dispatch with one argument, read the result on top and pop it before the next round.
    PushInt(i);
    int32_t until = 0, aux = 0;
    DispatchBuiltin(kVoiceName, 1, false, &until, &aux);
    EXPECT_EQ(TopValue()->type, kTypeString);
    EXPECT_EQ(TopValue()->str->view(), "");
    PopValue();
  }
}

// Two suppressions and one resume leave a count of 1, so "z" is not logged until the second resume
// brings it to 0. A third resume takes it to -1, which suppresses again: logging needs exactly 0.
TEST_F(MessageBuiltins, SuppressCountsAndANegativeCountStillSuppresses) {
  Call(kSuppress, {});
  Call(kSuppress, {});
  Call(kResume, {});
  ExecTextCommand("z", true);
  EXPECT_FALSE(Logged("z"));
  Call(kResume, {});
  ExecTextCommand("z", true);
  EXPECT_TRUE(Logged("z"));
  Call(kResume, {});
  ExecTextCommand("w", true);
  EXPECT_FALSE(Logged("w"));
  ResetMessageState();  // a new run logs again
  ExecTextCommand("w", true);
  EXPECT_TRUE(Logged("w"));
}

TEST_F(MessageBuiltins, PageWalksOverAnEmptyAndASinglePageHistory) {
  EXPECT_EQ(Call(kPageCount, {}), 1);
  EXPECT_EQ(Call(kPrevPage, {-1}), kHistoryBytes);
  AppendHistoryCommand(GetHistoryBuffer(), "w");
  AppendHistoryText(GetHistoryBuffer(), "A");
  EXPECT_EQ(Call(kPageCount, {}), 1);
  // The page starts 9 bytes before the end: 5 for the command "w" (1 + 4) and 4 for the text "A"
  // (1 + 3).
  EXPECT_EQ(Call(kPrevPage, {-1}), kHistoryBytes - 9);
  EXPECT_EQ(Call(kPrevPage, {-12345}), kHistoryBytes - 9);  // outside: the end
}

}  // namespace
}  // namespace sorvin::test
