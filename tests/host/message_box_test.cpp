/*
 * Checks the host's modal boxes together with the clipboard copy and the checked allocation that
 * go with them. A test queues its answers before the boxes open, and they are used up in that
 * order, so nothing waits for a user. The fixture registers callbacks and a main window that write
 * to g_steps, which gives one common order of events. Quitting is turned into a QuitCalled
 * exception, except in the death test, where a child process really exits. The clipboard append
 * and the callbacks are global state, so they are reset around each test.
 */
#include "host/message_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/callbacks.h"
#include "host/clipboard.h"
#include "host/main_window.h"
#include "platform/clipboard.h"
#include "platform/text_encoding.h"
#include "platform/window_queue.h"
#include "tests/support/scripted_boxes.h"

namespace sorvin {
namespace {

// Installs itself when constructed and puts the previous backend back when destroyed. With broken
// set, reads and writes both fail and text stays as it was.
class FakeClipboard : public ClipboardBackend {
 public:
  FakeClipboard() : previous_(SetClipboardBackend(this)) {}
  ~FakeClipboard() override { SetClipboardBackend(previous_); }
  std::optional<std::string> GetText() override {
    if (broken) return std::nullopt;
    return text;
  }
  bool SetText(std::string_view t) override {
    if (broken) return false;
    text = t;
    return true;
  }
  std::string text;
  bool broken = false;

 private:
  ClipboardBackend* previous_;
};

// The order in which the steps of a box happen, across callbacks and the window.
std::vector<std::string> g_steps;
void LeaveFullScreen() { g_steps.push_back("leave"); }
void PreDialog() { g_steps.push_back("pre"); }
void Quit() { g_steps.push_back("quit"); }

// Overrides Raise to log it, so that its place after the callbacks can be checked.
class RaisedWindow : public Window {
 public:
  using Window::Window;
  void Raise() override { g_steps.push_back("raise"); }
};

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_steps.clear();
    // An append armed by one test would otherwise change what the first error box of the next test
    // puts on the clipboard.
    ResetClipboardAppendForTesting();
    ResetMainWindowForTesting();
    SetLeaveFullScreenCallback(LeaveFullScreen);
    SetPreDialogCallback(PreDialog);
    SetQuitCallback(Quit);
    // The boxes take their caption from this window's title and raise it before they show.
    SetMainWindow(&window_);
  }
  void TearDown() override {
    SetLeaveFullScreenCallback(nullptr);
    SetPreDialogCallback(nullptr);
    SetQuitCallback(nullptr);
    ResetMainWindowForTesting();
    ResetClipboardAppendForTesting();
  }

  test::ScriptedBoxes boxes_;
  test::QuitThrows quit_throws_;
  FakeClipboard clipboard_;
  RaisedWindow window_{MainWndProc, Jp("ゲーム")};
};

// Fatal is answered with Retry because Cancel would quit instead of returning. The first step
// separates the kinds: fatal and error run the leave callback, the others the pre-dialog one.
TEST_F(MessageBoxTest, EachKindRunsItsStepsInOrderWithTheWindowTitleAsCaption) {
  struct Case {
    const char* name;
    void (*show)();
    BoxAnswer answer;
    BoxButtons buttons;
    BoxIcon icon;
    const char* first_step;
    bool to_clipboard;
  } cases[] = {
      {"fatal", [] { ShowFatalError("t%d", 1); }, BoxAnswer::kRetry, BoxButtons::kRetryCancel, BoxIcon::kStop,
       "leave", true},
      {"error", [] { ShowError("t%d", 1); }, BoxAnswer::kOk, BoxButtons::kOk, BoxIcon::kStop, "leave", true},
      {"warning", [] { ShowWarning("t%d", 1); }, BoxAnswer::kOk, BoxButtons::kOk, BoxIcon::kExclamation,
       "pre", true},
      {"info", [] { ShowInfo("t%d", 1); }, BoxAnswer::kOk, BoxButtons::kOk, BoxIcon::kNone, "pre", false},
      {"question", [] { AskYesNo("t%d", 1); }, BoxAnswer::kYes, BoxButtons::kYesNo, BoxIcon::kQuestion, "pre",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_steps.clear();
    // A known old text shows whether a box replaced the clipboard or left it alone. No append is
    // armed, so the expected copy is "t1" and not "oldt1".
    clipboard_.text = "old";
    boxes_.Answer(c.answer);
    // The record of shown boxes grows from row to row, so the test looks for one more than before.
    size_t before = boxes_.shown().size();
    c.show();
    ASSERT_EQ(boxes_.shown().size(), before + 1);
    const BoxRequest& r = boxes_.shown().back();
    EXPECT_EQ(r.text, "t1");
    EXPECT_EQ(r.caption, Jp("ゲーム"));
    EXPECT_EQ(r.buttons, c.buttons);
    EXPECT_EQ(r.icon, c.icon);
    EXPECT_EQ(g_steps, (std::vector<std::string>{c.first_step, "raise"}));
    EXPECT_EQ(clipboard_.text, c.to_clipboard ? "t1" : "old");
  }
}

TEST_F(MessageBoxTest, AskYesNoGivesOneOnlyForYes) {
  boxes_.Answer(BoxAnswer::kYes);
  boxes_.Answer(BoxAnswer::kNo);
  EXPECT_EQ(AskYesNo("q"), 1);
  EXPECT_EQ(AskYesNo("q"), 0);
}

// "quit" comes last: the callback runs after the box has been answered and before the process
// would end. Reaching FAIL would mean that Cancel returned to the caller.
TEST_F(MessageBoxTest, FatalCancelRunsTheQuitCallbackThenEndsWithMinusOne) {
  boxes_.Answer(BoxAnswer::kCancel);
  try {
    ShowFatalError("broken %s", "data");
    FAIL() << "Cancel returned";
  } catch (const QuitCalled& q) {
    EXPECT_EQ(q.code, -1);
  }
  EXPECT_EQ(g_steps, (std::vector<std::string>{"leave", "raise", "quit"}));
}

// An exit status keeps the low 8 bits, so -1 arrives as 255. The backends are cleared inside the
// statement, which runs in the child, so the parent keeps its fakes. The last argument is matched
// against the child's standard error, where the box text is printed.
TEST_F(MessageBoxTest, FatalCancelExitsTheProcessWith255) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SetQuitFunction(nullptr);
        SetBoxBackend(nullptr);  // the standard-error box answers Cancel
        ShowFatalError("%s", "cannot go on");
      },
      ::testing::ExitedWithCode(255), "cannot go on");
}

// SetClipboardText arms one append. The first box uses it and gives "watch;first"; the second
// finds it used up and replaces everything. The fatal box gets Retry so that it returns.
TEST_F(MessageBoxTest, ClipboardKeepsTheCopiedTextForTheFirstErrorBoxOnly) {
  boxes_.Answer(BoxAnswer::kOk);
  boxes_.Answer(BoxAnswer::kRetry);
  EXPECT_EQ(SetClipboardText("watch;"), 0);
  ShowError("first");
  EXPECT_EQ(clipboard_.text, "watch;first");
  ShowFatalError("second");
  EXPECT_EQ(clipboard_.text, "second");
}

TEST_F(MessageBoxTest, AppendThatWouldReach4096BytesReplaces) {
  std::string err(100, 'e');
  struct Case {
    size_t current;
    // The sum decides: 3995 + 100 = 4095 is still appended, 3996 + 100 = 4096 replaces, and 5000
    // is over the limit by itself.
    bool appended;
  } cases[] = {{4095 - 100, true}, {4096 - 100, false}, {5000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    clipboard_.text = std::string(c.current, 'w');
    // Arms the append again for each row, since the previous AppendClipboardText used it up.
    SetClipboardText(clipboard_.text);
    AppendClipboardText(err);
    EXPECT_EQ(clipboard_.text, c.appended ? std::string(c.current, 'w') + err : err);
  }
  // Without the append armed, text replaces the clipboard.
  clipboard_.text = "x";
  AppendClipboardText(err);
  EXPECT_EQ(clipboard_.text, err);
}

// A failed copy is reported to a direct caller as -1 but does not keep an error box from being
// shown.
TEST_F(MessageBoxTest, ClipboardThatCannotBeOpenedLeavesTheBoxShown) {
  clipboard_.broken = true;
  boxes_.Answer(BoxAnswer::kOk);
  EXPECT_EQ(SetClipboardText("x"), -1);
  ShowError("still shown");
  EXPECT_EQ(boxes_.TextsUtf8(), (std::vector<std::string>{"still shown"}));
}

// At most 1023 bytes of text remain. 1022 + 2 = 1024 is too long, and the whole character goes
// rather than half of it; 1021 + 2 = 1023 fits.
TEST_F(MessageBoxTest, LongTextIsCutBelow1024BytesOnACharacterBoundary) {
  std::string kanji = Jp("字");
  boxes_.Answer(BoxAnswer::kOk);
  boxes_.Answer(BoxAnswer::kOk);
  ShowInfo("%s%s", std::string(1022, 'a').c_str(), kanji.c_str());  // the character would need byte 1024
  ShowInfo("%s%s", std::string(1021, 'a').c_str(), kanji.c_str());
  EXPECT_EQ(boxes_.shown()[0].text, std::string(1022, 'a'));
  EXPECT_EQ(boxes_.shown()[1].text, std::string(1021, 'a') + kanji);
}

TEST_F(MessageBoxTest, BoxAskedOnAnotherThreadIsShownByTheMainThread) {
  boxes_.Answer(BoxAnswer::kOk);
  std::thread::id leave_thread;
  // The callback is a lambda without captures, so it reaches the local variable through a static
  // pointer.
  static std::thread::id* seen;
  seen = &leave_thread;
  SetLeaveFullScreenCallback([] { *seen = std::this_thread::get_id(); });
  bool done = false;
  // The worker waits in ShowError until the main thread pumps messages. Joining before the pump
  // loop would leave both threads waiting for each other.
  std::thread streaming([&] {
    ShowError("sound %s", "missing");
    done = true;
  });
  while (leave_thread == std::thread::id()) PumpMessages();
  streaming.join();
  // done is written by the worker and read after join, so it needs no lock.
  EXPECT_TRUE(done);
  EXPECT_EQ(leave_thread, std::this_thread::get_id());
  EXPECT_EQ(clipboard_.text, "sound missing");
}

// -1 converted to size_t is SIZE_MAX. SIZE_MAX - 8 covers the wrap: adding 32 bytes of slack would
// give 23, a size that an allocator could grant. The caption is the name of the failing function
// here, not the window title.
TEST_F(MessageBoxTest, ExhaustedMemoryShowsTheMessageAndEnds) {
  struct Case {
    const char* caption;
    void (*allocate)();
  } cases[] = {
      {"malloc", [] { CheckedMalloc(SIZE_MAX); }},
      {"malloc", [] { CheckedMalloc(static_cast<size_t>(int32_t{-1})); }},  // a negative count
      {"realloc", [] { CheckedRealloc(nullptr, SIZE_MAX - 8); }},
  };
  for (const Case& c : cases) {
    boxes_.Answer(BoxAnswer::kOk);
    EXPECT_THROW(c.allocate(), QuitCalled);
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown().back().caption, c.caption);
    EXPECT_EQ(boxes_.TextsUtf8().back(), "メモリ容量が不足しています。処理を中断します。");
  }
}

// Growing from 5 to 100 bytes moves the slack, so bytes 100 to 131 must be zeroed anew. The block
// is released with plain std::free.
TEST_F(MessageBoxTest, AllocationHasZeroedSlackBehindTheBlock) {
  auto* p = static_cast<unsigned char*>(CheckedMalloc(5));
  p = static_cast<unsigned char*>(CheckedRealloc(p, 100));
  for (int i = 100; i < 132; ++i) EXPECT_EQ(p[i], 0) << i;
  std::free(p);
}

}  // namespace
}  // namespace sorvin
