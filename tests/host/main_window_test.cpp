/*
 * Sends messages to the real main window procedure and checks which hooks run, how their answers
 * combine, and how the queue is pumped and ended. Each Hook<N> appends its number and message to
 * g_calls and, for N below 10, answers as g_behaviour[N] says. These globals, the hook table and
 * the queue outlive a test, so SetUp clears them before setting the window. Tests then add hooks,
 * send or post messages, and compare the recorded calls.
 */
#include "host/main_window.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/exit.h"
#include "platform/text_encoding.h"
#include "platform/window_queue.h"

namespace sorvin {
namespace {

struct Call {
  int hook;
  uint32_t message;
  WParam wParam;
};
std::vector<Call> g_calls;

// Hook N records its call; hooks 0-9 answer as the table below says.
struct HookBehaviour {
  // Nonzero means that the hook has handled the message, which keeps the default processing from
  // running.
  int32_t returns = 0;
  int32_t sets = -1;  // SetHookResult value, -1 for none
};
HookBehaviour g_behaviour[10];

// The template argument gives each N a function of its own, so the table can tell the hooks apart
// by address.
template <int N>
int32_t Hook(Window*, uint32_t m, WParam w, LParam) {
  g_calls.push_back({N, m, w});
  // Hooks from 10 on only record and decline, so a full table needs no behaviour entry for them.
  if (N < 10) {
    if (g_behaviour[N].sets >= 0) SetHookResult(g_behaviour[N].sets);
    return g_behaviour[N].returns;
  }
  return 0;
}

template <size_t... I>
std::vector<TWindowHook> MakeHooks(std::index_sequence<I...>) {
  return {&Hook<static_cast<int>(I)>...};
}
const std::vector<TWindowHook>& Hooks() {
  // Makes one hook more than the table has slots, so that there is one left to be refused.
  static const std::vector<TWindowHook> hooks = MakeHooks(std::make_index_sequence<kWindowHookSlots + 1>());
  return hooks;
}

std::vector<int> CalledHooks() {
  std::vector<int> out;
  for (const Call& c : g_calls) out.push_back(c.hook);
  return out;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMainWindowForTesting();
    ClearMessageQueueForTesting();
    g_calls.clear();
    for (auto& b : g_behaviour) b = HookBehaviour{};
    SetMainWindow(&window_);
  }
  void TearDown() override {
    // Runs while window_ still exists, since members are destroyed after TearDown; messages left
    // in the queue may point to it.
    ResetMainWindowForTesting();
    ClearMessageQueueForTesting();
  }
  // Calls the window procedure directly and so bypasses the queue.
  LResult Send(uint32_t m, WParam w = 0) { return MainWndProc(&window_, m, w, 0); }

  Window window_{MainWndProc, "title"};
};

TEST_F(MainWindowTest, TableKeepsRegistrationOrderAndRefusesDuplicatesAndRemovesInPlace) {
  const auto& h = Hooks();
  EXPECT_EQ(AddWindowHook(h[0]), 0);
  EXPECT_EQ(AddWindowHook(h[1]), 0);
  EXPECT_EQ(AddWindowHook(h[2]), 0);
  // 0 means done and 1 refused: here the hook is already in the table, and below it is no longer
  // there to remove.
  EXPECT_EQ(AddWindowHook(h[1]), 1);
  EXPECT_EQ(RemoveWindowHook(h[1]), 0);
  EXPECT_EQ(RemoveWindowHook(h[1]), 1);
  Send(msg::kUser);
  EXPECT_EQ(CalledHooks(), (std::vector<int>{0, 2}));
  // A hook added again goes to the end, right behind the moved-up third one.
  EXPECT_EQ(AddWindowHook(h[1]), 0);
  g_calls.clear();
  Send(msg::kUser);
  EXPECT_EQ(CalledHooks(), (std::vector<int>{0, 2, 1}));
}

TEST_F(MainWindowTest, FullTableRefusesTheNextHookUntilOneIsRemoved) {
  const auto& h = Hooks();
  for (int i = 0; i < kWindowHookSlots; ++i) ASSERT_EQ(AddWindowHook(h[i]), 0) << i;
  EXPECT_EQ(AddWindowHook(h[kWindowHookSlots]), 1);
  Send(msg::kUser);
  EXPECT_EQ(g_calls.size(), size_t{kWindowHookSlots});
  EXPECT_EQ(RemoveWindowHook(h[0]), 0);
  EXPECT_EQ(AddWindowHook(h[kWindowHookSlots]), 0);
  g_calls.clear();
  Send(msg::kUser);
  ASSERT_EQ(g_calls.size(), size_t{kWindowHookSlots});
  // Hook 0 is gone and the others have moved up, so 1 is now first and the late hook is last.
  EXPECT_EQ(g_calls.front().hook, 1);
  EXPECT_EQ(g_calls.back().hook, kWindowHookSlots);
}

TEST_F(MainWindowTest, ResultsAreOredAndTheLastSetResultWins) {
  struct Case {
    const char* name;
    HookBehaviour first, second;
    LResult expected;
    bool default_ran;  // kClose reached the default processing, which destroys the window
  } cases[] = {
      {"nobody handles", {0, -1}, {0, -1}, 0, true},
      {"handled without a result", {1, -1}, {0, -1}, 0, false},
      {"a result set by a hook that declines is dropped", {0, 9}, {0, -1}, 0, true},
      {"both handle, last set wins", {1, 5}, {1, 7}, 7, false},
      {"the second hook sets the result of the first's handling", {1, -1}, {0, 4}, 4, false},
  };
  // Handling and result are separate. In the third row the first hook sets 9 but both decline, so
  // the close is processed by default and 9 is lost. In the last row the first hook handles and
  // the second, though declining, sets 4, and 4 is returned.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMainWindowForTesting();
    ClearMessageQueueForTesting();
    // A window for each case, because the default handling of a close destroys it.
    Window window(MainWndProc, "t");
    g_calls.clear();
    g_behaviour[0] = c.first;
    g_behaviour[1] = c.second;
    AddWindowHook(Hooks()[0]);
    AddWindowHook(Hooks()[1]);
    EXPECT_EQ(MainWndProc(&window, msg::kClose, 0, 0), c.expected);
    EXPECT_EQ(window.destroyed(), c.default_ran);
    // Every hook sees the close; a destroyed window's hooks see the destroy as well.
    EXPECT_EQ(g_calls.size(), c.default_ran ? 4u : 2u);
  }
}

// Sets its own result and then sends a second message to the same window before returning. The
// inner 22 must come back from SendMessage without replacing the 11 that the outer call still has
// to return.
int32_t NestingHook(Window* w, uint32_t m, WParam, LParam) {
  if (m == msg::kUser) {
    SetHookResult(11);
    EXPECT_EQ(SendMessage(w, msg::kUser + 1), 22);
    return 1;
  }
  if (m == msg::kUser + 1) {
    SetHookResult(22);
    return 1;
  }
  return 0;
}

TEST_F(MainWindowTest, NestedMessageKeepsTheOuterResult) {
  AddWindowHook(NestingHook);
  EXPECT_EQ(Send(msg::kUser), 11);
}

TEST_F(MainWindowTest, DestroyPostsQuitEvenWhenAHookHandlesIt) {
  g_behaviour[0] = {1, -1};
  AddWindowHook(Hooks()[0]);
  // The hook claims the message, which stops the default processing, yet the quit must still be
  // queued or the message loop would go on without a window.
  Send(msg::kDestroy);
  Message m;
  ASSERT_TRUE(PeekMessage(m));
  EXPECT_EQ(m.message, msg::kQuit);
  EXPECT_EQ(m.wParam, 0u);
  EXPECT_EQ(CalledHooks(), (std::vector<int>{0}));
}

TEST_F(MainWindowTest, AltF4AsksToCloseThroughTheSystemCommand) {
  g_behaviour[0] = {0, -1};
  AddWindowHook(Hooks()[0]);
  // The hook declines everything, so each step's default processing sends the next: key, system
  // command, close, destroy. A hook that claimed one of them would end the chain there.
  Send(msg::kSysKeyDown, vk::kF4);
  std::vector<uint32_t> seen;
  for (const Call& c : g_calls) seen.push_back(c.message);
  EXPECT_EQ(seen, (std::vector<uint32_t>{msg::kSysKeyDown, msg::kSysCommand, msg::kClose, msg::kDestroy}));
}

TEST_F(MainWindowTest, PumpDeliversPostsFromAnotherThreadInOrderAndPaintsLast) {
  AddWindowHook(Hooks()[0]);
  window_.Invalidate();
  PostMessage(&window_, msg::kUser, 1000);
  std::thread poster([&] {
    for (WParam i = 0; i < 200; ++i) PostMessage(&window_, msg::kUser, i);
  });
  // Joined before pumping, so the 200 posts are all queued. With the 1000 posted before the thread
  // started and one paint, that makes 202; the paint comes last although it was asked for first.
  poster.join();
  EXPECT_EQ(PumpMessages(), 202);
  ASSERT_EQ(g_calls.size(), 202u);
  EXPECT_EQ(g_calls[0].wParam, 1000u);
  for (WParam i = 0; i < 200; ++i) EXPECT_EQ(g_calls[i + 1].wParam, i);
  EXPECT_EQ(g_calls.back().message, msg::kPaint);
  EXPECT_FALSE(window_.invalid());
  EXPECT_EQ(PumpMessages(), 0);
}

TEST_F(MainWindowTest, PumpRunsWorkHandedOverByAnotherThread) {
  std::thread::id ran_on;
  // The work runs inside PumpMessages on this thread, so the waiting loop can read ran_on without
  // a lock.
  std::thread worker([&] { RunOnMainThread([&] { ran_on = std::this_thread::get_id(); }); });
  while (ran_on == std::thread::id()) PumpMessages();
  worker.join();
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

void WriteExitMarker() { std::fputs("exit handler ran\n", stderr); }

TEST_F(MainWindowTest, PumpWithQuitWaitingEndsTheProcessWithItsCode) {
  // This style starts the test program afresh for the statement; a bare fork would copy only the
  // calling thread of a process that may have others.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Code 3 can only come from the quit message: if the pump returned, the process would end with 0
  // and fail the test. The marker on stderr shows that the exit handlers ran.
  EXPECT_EXIT(
      {
        AtExit(WriteExitMarker);
        PostMessage(&window_, msg::kUser);
        PostQuitMessage(3);
        PumpMessages();
        std::fputs("pump returned\n", stderr);
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "exit handler ran");
}

TEST_F(MainWindowTest, TitleIsTheWindowsTitleCutOnACharacterBoundary) {
  EXPECT_EQ(GetMainWindowTitle(), "title");
  std::string kanji = Jp("漢");
  window_.SetTitle(std::string(258, 'a') + kanji);  // 260 bytes: the character does not fit
  EXPECT_EQ(GetMainWindowTitle(), std::string(258, 'a'));
  // 257 + 2 = 259 bytes is the longest title kept whole.
  window_.SetTitle(std::string(257, 'a') + kanji);
  EXPECT_EQ(GetMainWindowTitle().size(), 259u);
  SetMainWindow(nullptr);
  EXPECT_EQ(GetMainWindowTitle(), "");
}

}  // namespace
}  // namespace sorvin
