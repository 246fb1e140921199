// The calling convention through the call instruction, and the dispatcher's own built-ins with
// their results and waits, on the fake host and its clock.
#include "host/input_cursor.h"
#include "platform/exit.h"
#include "platform/text_encoding.h"
#include "tests/vm/dispatcher_fixture.h"
#include "vm/exec/skip_modes.h"
#include "vm/exec/vm_clock.h"

namespace sorvin::test {
namespace {

using Strings = std::vector<std::string>;

class Inline : public DispatcherFixture {
 protected:
  void SetUp() override {
    DispatcherFixture::SetUp();
    host.advance_on_sleep = false;
  }
  // The body on the main thread, which then waits for ever so that it stays inspectable.
  TScriptThread* Start(const std::string& body) {
    Object("start",
           ".func $main@T main\nmain:\n" + body + "  push_int -1\n  syscall_discard time_wait 1\n  return\n");
    return Main("$main@T");
  }
  // One tick after advancing the clock by ms.
  void Tick(int32_t ms = 0) {
    host.clock.Advance(ms);
    RunTick();
  }
};

TEST_F(Inline, KeptCallLeavesOneValueDroppedLeavesNoneUnknownIdGivesZero) {
  RunSnippet(
      "  push_int 42\n  push_int 3\n  push_int 2\n  push_int 1\n  syscall trace 3\n  syscall_discard trace "
      "2\n"
      "  push_int 42\n  push_int 3\n  push_int 2\n  syscall_discard 0x7E570101 2\n  syscall_discard trace 1\n"
      "  push_int 42\n  syscall 0x12345678 0\n  syscall_discard trace 2\n");
  EXPECT_EQ(Trace(), (Strings{"1,2,3,", "3,42,", "2,3,", "42,", "0,42,"}));
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find(Jp("組み込み関数[12345678]は定義されていません")), std::string::npos);
}

TEST_F(Inline, WaitingCallRunsAgainWithItsArgumentsUnchanged) {
  Start("  push_str \"keep\"\n  push_int 3\n  syscall wait_ticks 1\n  syscall_discard trace 2\n");
  Tick();
  Tick();
  EXPECT_TRUE(Trace().empty());
  Tick();
  EXPECT_EQ(Trace(), (Strings{"103,keep,"}));
}

struct TimeWaitCase {
  int32_t ms;
  std::vector<int32_t> advances;  // clock steps before each tick after the first
  int done_after;                 // ticks after the first until it returns; -1 never
};

TEST_F(Inline, TimeWaitEndsByItsRule) {
  const TimeWaitCase cases[] = {
      {0, {0, 0}, 1},                    // the next tick
      {50, {49, 1, 0}, 2},               // when the clock reaches the target
      {-1, {1000000, 50000000, 5}, -1},  // no time limit, not even past twelve hours
      {-2, {0, 0}, 1},                   // the next tick, with the clock held meanwhile
  };
  for (const TimeWaitCase& c : cases) {
    SCOPED_TRACE(c.ms);
    Trace().clear();
    Start("  push_int " + std::to_string(c.ms) + "\n  syscall time_wait 1\n  syscall_discard trace 1\n");
    Tick();
    EXPECT_EQ(IsClockHeld(), c.ms == -2);
    int done = -1;
    for (size_t k = 0; k < c.advances.size() && done < 0; ++k) {
      Tick(c.advances[k]);
      if (!Trace().empty()) done = static_cast<int>(k) + 1;
    }
    EXPECT_EQ(done, c.done_after);
    if (done > 0) {
      EXPECT_EQ(Trace(), (Strings{"0,"}));
    }
    EXPECT_FALSE(IsClockHeld());
    FreeAllThreads();
  }
}

TEST_F(Inline, SkippingShortensTimeWaitsOfTheMainThreadOnly) {
  Object("start",
         ".func $main@T main\n.func $other@T other\nmain:\n  push_int 1000\n  syscall_discard time_wait 1\n"
         "  push_str \"main\"\n  syscall_discard trace 1\n  push_int -1\n  syscall_discard time_wait 1\n  "
         "return\n"
         "other:\n  push_int 1000\n  syscall_discard time_wait 1\n  push_str \"other\"\n"
         "  syscall_discard trace 1\n  return\n");
  Main("$main@T");
  StartThread("$other@T", -1);
  Tick();
  SetSkipMode(4);
  Tick(1);
  EXPECT_EQ(Trace(), (Strings{"main,"}));
}

// Passing each result on as the next base keeps a 10 ms cadence; a far base starts afresh.
TEST_F(Inline, TimeWaitUntilKeepsACadence) {
  Start(
      "  push_int 800\n  setd.let.i @t\nLOOP:\n  push_int 10\n  load @t\n  syscall time_wait_until 2\n"
      "  setd.let.i @t\n  load @t\n  syscall_discard trace 1\n  jmp LOOP\n");
  Tick();  // at 1000: the base lies 200 ms back, so the target is 1010
  for (int32_t step : {4, 4, 4, 4, 4, 25, 4}) Tick(step);
  EXPECT_EQ(Trace(), (Strings{"1010,", "1020,", "1035,", "1045,"}));
}

TEST_F(Inline, FrameWaitEndsAfterTheNextFrame) {
  host.pace_every = 0;  // only a requested frame is due
  struct Case {
    const char* args;
    int32_t lock;
    bool done;
  } cases[] = {
      {"  syscall frame_wait 0\n", 0, true},                               // requests the frame itself
      {"  push_int 1\n  push_int 0\n  syscall frame_wait 2\n", 0, false},  // flag 1: waits for pacing
      {"  push_int 1\n  syscall frame_wait 1\n", 0, true},                 // one argument: flag 0
      {"  push_int 1\n  push_int 0\n  syscall frame_wait 2\n", 1, true},   // the update lock ends it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Trace().clear();
    host.update_lock = c.lock;
    Start(std::string(c.args) + "  syscall_discard trace 1\n");
    for (int k = 0; k < 4; ++k) Tick(1);
    EXPECT_EQ(Trace(), c.done ? Strings{"0,"} : Strings{});
    FreeAllThreads();
  }
}

TEST_F(Inline, InputWaitGivesTheMaskAndClearsThePendingStamps) {
  WheelNotch(true);  // an old wheel turn, dropped by the first call
  SnapshotInput();
  TScriptThread* t = Start(
      "  syscall input_wait 0\n  syscall_discard trace 1\n  syscall input_get 0\n"
      "  syscall_discard trace 1\n");
  Tick();
  host.AtNextPump([] {
    Key(vk::kReturn, true);
    Key(vk::kReturn, false);
    WheelNotch(true);
  });
  Tick(1);  // both reach the thread at the end of this tick
  EXPECT_TRUE(Trace().empty());
  Tick(1);
  // input_get in the same tick: no pending decide left; the taken wheel turn stays in this
  // tick's snapshot.
  EXPECT_EQ(Trace(), (Strings{"9,", "8,"}));
  EXPECT_EQ(t->pending_decide, 0);
}

// One notch, then a script that loops on input_wait: each first call only drops the pending
// wheel and erase events and yields, so the event is reported once and the loop then waits,
// instead of seeing the dropped event again in the same tick's snapshot.
TEST_F(Inline, InputWaitLoopReportsOneNotchOnceAndYields) {
  struct Case {
    const char* what;
    void (*event)();
    const char* mask;
  } cases[] = {
      {"wheel up", [] { WheelNotch(true); }, "8,"},
      {"wheel down", [] { WheelNotch(false); }, "16,"},
      {"page up", [] { Key(vk::kPrior, true); }, "8,"},
      {"space erasing", [] { SetSpaceErases(1), Key(vk::kSpace, true); }, "32,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Trace().clear();
    ResetInput();
    // At most four rounds, so that a loop that never yields still ends.
    Start(
        "  push_int 0\n  setd.let.i @n\nLOOP:\n  syscall input_wait 0\n  syscall_discard trace 1\n"
        "  load @n\n  push_int 1\n  add.i\n  setd.let.i @n\n  load @n\n  push_int 4\n  lt.i\n"
        "  jmp_true LOOP\n");
    Tick();
    host.AtNextPump(c.event);
    Tick(1);  // the event reaches the snapshot at the end of this tick
    Tick(1);
    EXPECT_EQ(Trace(), (Strings{c.mask})) << "reported once, then the loop waits in the next tick";
    for (int k = 0; k < 3; ++k) Tick(1);
    EXPECT_EQ(Trace(), (Strings{c.mask}));
    Key(vk::kPrior, false);
    Key(vk::kSpace, false);
    SetSpaceErases(0);
    FreeAllThreads();
  }
}

TEST_F(Inline, InputReleaseWaitWaitsWhileAButtonIsDown) {
  Key(vk::kEscape, true);
  SnapshotInput();
  Start("  syscall input_release_wait 0\n  syscall_discard trace 1\n");
  Tick();
  Tick(1);
  EXPECT_TRUE(Trace().empty());
  Key(vk::kEscape, false);
  Tick(20);  // this tick still reads the snapshot taken while it was held
  EXPECT_TRUE(Trace().empty());
  Tick(1);
  EXPECT_EQ(Trace(), (Strings{"0,"}));
}

TEST_F(Inline, InputCursorAndScreenCallsReachTheInputLayerAndTheHost) {
  SetMouseMode(0);
  MainWndProc(nullptr, msg::kMouseMove, 0, msg::MakePointLParam(150, 10));  // back to the mouse: tracked
  input.cursor_x = 150;
  input.cursor_y = 10;
  RunSnippet(
      "  syscall input_lock 0\n  syscall input_lock 0\n  syscall input_unlock 0\n  syscall_discard trace 3\n"
      "  syscall mouse_in_view 0\n  push_int 0\n  syscall cursor_show 1\n  push_int 1\n  syscall cursor_show "
      "1\n"
      "  syscall_discard trace 3\n  push_int 4\n  push_int 3\n  syscall_discard mouse_move_cursor 2\n"
      "  push_int 20\n  push_int 10\n  syscall_discard mouse_set_pos 2\n"
      "  push_int 1\n  syscall fullscreen 1\n  syscall fullscreen 0\n  syscall_discard trace 2\n");
  // Results: unlock 0, second lock 0, first lock -1; cursor shown before each change.
  EXPECT_EQ(Trace(), (Strings{"0,0,-1,", "0,1,1,", "1,1,"}));
  EXPECT_EQ(IsInputMasked(), 0);
  EXPECT_EQ(builtin_host.menu_updates, 3);
  EXPECT_EQ(input.warps, (std::vector<std::pair<int32_t, int32_t>>{{3, 4}})) << "only the move warps";
  EXPECT_EQ(GetMouseX(), 10);
  EXPECT_EQ(GetMouseY(), 20);
  EXPECT_EQ(IsCursorShown(), 1);
}

struct SnippetCase {
  const char* body;
  Strings trace;
};

TEST_F(Inline, SkipAndChoiceBuiltins) {
  SetFastModeFlgAr(1);
  const SnippetCase cases[] = {
      {"  push_int 5\n  syscall_discard skip_flags_set 1\n  syscall skip_flags_get 0\n  syscall is_auto 0\n"
       "  syscall is_skipping 0\n  syscall_discard trace 3\n",
       {"1,1,5,"}},
      {"  push_int 2\n  syscall_discard skip_flags_set 1\n  syscall skip_flags_get 0\n  syscall_discard "
       "trace 1\n",
       {"2,"}},
      {"  syscall skip_disable 0\n  syscall skip_disable 0\n  syscall_discard skip_all_on 0\n"
       "  syscall is_skipping 0\n  syscall_discard skip_enable 0\n  syscall is_skipping 0\n  syscall_discard "
       "trace 4\n",
       {"1,0,0,1,"}},
      {"  syscall_discard next_choice_enable 0\n  syscall_discard next_choice_jump 0\n  syscall "
       "is_forced_skip 0\n"
       "  syscall forced_skip_take 0\n  syscall is_forced_skip 0\n  syscall next_choice_disable 0\n"
       "  syscall next_choice_disable 0\n  syscall_discard trace 5\n",
       {"0,1,0,1,1,"}},
      {"  syscall_discard auto_on 0\n  syscall is_auto 0\n  syscall_discard skip_off 0\n  syscall is_auto 0\n"
       "  syscall_discard trace 2\n",
       {"0,1,"}},
      {"  push_str \"a.sno b\"\n  syscall_discard readmark_force_set 1\n  push_str \"dir\\\\start.txt\"\n"
       "  syscall readmark_exists 1\n  push_str \"zz\"\n  syscall readmark_exists 1\n  syscall_discard trace "
       "2\n",
       {"0,1,"}},
  };
  for (const SnippetCase& c : cases) {
    SCOPED_TRACE(c.body);
    Trace().clear();
    SetSkipMode(0);
    ResetSkipDisable();
    Object("start", std::string(".lines 3\n.func $main@T main\nmain:\n") + c.body + "  return\n");
    Main("$main@T");
    RunTicks(3);
    EXPECT_EQ(Trace(), c.trace);
    FreeAllThreads();
  }
  EXPECT_EQ(GetAlwaysReadList(), "A.SNO B");
  // The jump is an aux press the user did not make: the next tick gives it to the thread.
  Trace().clear();
  EXPECT_EQ(
      RunSnippet("  syscall_discard next_choice_enable 0\n  syscall_discard next_choice_jump 0\n"
                 "  push_int 2\n  syscall wait_ticks 1\n  syscall input_get 0\n  syscall_discard trace 2\n"),
      (Strings{"4,102,"}));
  SetSkipMode(0);
  input.keys_down.insert(vk::kControl);
  SetSkipAll(true);
  Trace().clear();
  EXPECT_EQ(RunSnippet("  syscall skip_flags_get 0\n  syscall_discard trace 1\n"), (Strings{"0,"}));
}

// On a thread other than the main thread, whose id 0 thread_end refuses (also by default).
TEST_F(Inline, ThreadEndEndsTheTurnAtOnceAndRefusesThreadZero) {
  Object("start",
         ".func $t@T t\nt:\n  push_int 0\n  syscall_discard thread_end 1\n  push_str \"on\"\n"
         "  syscall_discard trace 1\n  push_int 99\n  syscall thread_exists 1\n  syscall_discard trace 1\n"
         "  syscall_discard thread_end 0\n  push_str \"never\"\n  syscall_discard trace 1\n  return\n");
  StartThread("$t@T", -1);
  RunTicks(3);
  EXPECT_EQ(Trace(), (Strings{"on,", "0,"}));
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find(Jp("thread(0)の終了には$system_end()を使用してください")), std::string::npos);
}

TEST_F(Inline, ThreadCreateGivesAnIdThatExistsUntilTheThreadEnds) {
  Object("start", ".func $main@T main\n.func $w@T w\nmain:\n  push_int " + Code("$w@T") +
                      "\n  syscall thread_create 1\n  setd.let.i @id\n  load @id\n  syscall thread_exists 1\n"
                      "  syscall_discard trace 1\n  load @id\n  syscall_discard thread_end 1\n  push_int 0\n"
                      "  syscall_discard time_wait 1\n  push_int 0\n  syscall_discard time_wait 1\n"
                      "  load @id\n  syscall thread_exists 1\n  syscall_discard trace 1\n  return\n"
                      "w:\n  push_int -1\n  syscall_discard time_wait 1\n  return\n");
  Main("$main@T");
  RunTicks(6);
  EXPECT_NE(GlobalInt("@id"), 0);
  EXPECT_EQ(Trace(), (Strings{"1,", "0,"}));
}

TEST_F(Inline, SystemResetKeepsTheSoundAndRestartsTheRunByItsMode) {
  RunSnippet(
      "  push_int -1\n  syscall_discard system_reset 1\n  push_str \"on\"\n  syscall_discard trace 1\n"
      "  push_int 1\n  syscall_discard system_reset 1\n  push_str \"never\"\n  syscall_discard trace 1\n");
  EXPECT_EQ(Trace(), (Strings{"on,"}));
  EXPECT_EQ(builtin_host.keep_sound, 2);
  Trace().clear();
  FreeAllThreads();
  RunSnippet(
      "  push_str \"next\"\n  syscall_discard system_restart 1\n  push_str \"never\"\n  syscall_discard "
      "trace 1\n");
  EXPECT_TRUE(Trace().empty());
  EXPECT_EQ(builtin_host.next_start, "next");
}

TEST_F(Inline, SystemEndQuitsWithCodeZero) {
  Object("start", ".func $main@T main\nmain:\n  syscall_discard system_end 0\n  return\n");
  Main("$main@T");
  try {
    RunTick();
    ADD_FAILURE() << "system_end returned";
  } catch (const QuitCalled& q) {
    EXPECT_EQ(q.code, 0);
  }
  EXPECT_EQ(builtin_host.ended, 1);
}

}  // namespace
}  // namespace sorvin::test
