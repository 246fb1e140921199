// The tick over the fake host: clock hold and scaling, skip test, input interrupts, frame
// thinning and the sleep time.
#include "tests/vm/interp_fixture.h"

namespace sorvin::test {
namespace {

// The clock moves only when a test advances it, not through the tick's own sleep, so each wait
// ends at a tick the test has chosen.
class Tick : public InterpFixture {
 protected:
  void SetUp() override {
    InterpFixture::SetUp();
    host.advance_on_sleep = false;
  }
};

// A wait of -2 is the request for the hold. The tick that runs it composes nothing, pumps nothing
// and does not sleep; the wait of 1000 after it then keeps the main thread alive for the second
// tick.
TEST_F(Tick, ClockHoldSkipsFrameMessagesAndSleepForOneTick) {
  Load(
      ".func $main@T main\nmain:\npush_int -2\nsyscall_discard 1 1\npush_int 1000\nsyscall_discard 1 "
      "1\nreturn\n");
  StartThread("$main@T", 0);
  RunTick();
  EXPECT_TRUE(IsClockHeld());
  EXPECT_EQ(host.composed + host.pumps, 0);
  EXPECT_TRUE(host.sleeps.empty());
  int32_t held = GetVmClock();
  host.clock.Advance(30);
  RunTick();
  EXPECT_EQ(GetVmClock(), held);  // the same clock in the tick after the hold
  EXPECT_FALSE(IsClockHeld());
  EXPECT_EQ(host.composed, 1);
  EXPECT_EQ(host.pumps, 1);
  EXPECT_EQ(host.sleeps.size(), 1u);
}

// The limit itself still holds: at 500 the clock stays held, and it is let go at 501.
TEST_F(Tick, HoldReleasesItselfAfterHalfASecondOfDrift) {
  SampleVmClock();
  SetClockHold(true);
  host.clock.Advance(500);
  SampleVmClock();
  EXPECT_TRUE(IsClockHeld());
  host.clock.Advance(1);
  SampleVmClock();
  EXPECT_FALSE(IsClockHeld());
}

// At rate 2 the 100 real milliseconds count double: 10000 + 200 = 10200. Going back to rate 1
// continues from there and does not fall back to 10100, so 50 more give 10250.
TEST_F(Tick, ClockScalingAndItsEndWithoutAJump) {
  host.clock.Set(10000);
  SampleVmClock();
  SetClockRate(2.0);
  host.clock.Advance(100);
  SampleVmClock();
  EXPECT_EQ(GetVmClock(), 10200);
  SetClockRate(1.0);
  SampleVmClock();
  EXPECT_EQ(GetVmClock(), 10200);
  host.clock.Advance(50);
  SampleVmClock();
  EXPECT_EQ(GetVmClock(), 10250);
  // No value is expected after this; the test only asks that the sample gets through the
  // conversion.
  SetClockRate(1e30);  // out of range for an int: no undefined conversion
  host.clock.Advance(50);
  SampleVmClock();
}

// 0xFFFFFFF0 is -16 as a signed clock. 16 later would be 0, which means not started, so the target
// moves on to 1. 15 later would be -1, which means forever, so it moves to -2.
TEST_F(Tick, WaitTargetsNeverReadAsNotStartedOrForever) {
  host.clock.Set(0xFFFFFFF0u);
  SampleVmClock();
  EXPECT_EQ(WaitTargetAfter(16), 1);
  EXPECT_EQ(WaitTargetAfter(15), -2);
  EXPECT_TRUE(TimeWaitOver(GetVmClock() - 1));
  EXPECT_FALSE(TimeWaitOver(GetVmClock() + 1000));
  // 43200001 is one millisecond past twelve hours. A target that far ahead counts as over, so a
  // clock that was set back cannot leave a thread waiting.
  EXPECT_TRUE(TimeWaitOver(GetVmClock() + 43200001));  // the clock jumped
}

// skip_read_after is the read-skip flag once IsSkipping has run, because the test itself can
// change it: an unread line switches read skip off.
struct SkipCase {
  const char* name;
  int disable, mode;
  bool caps, line_read, cancel_down, auto_skip;
  bool expect, skip_read_after;
};

TEST_F(Tick, SkipTruthTable) {
  const SkipCase cases[] = {
      {"nothing", 0, 0, false, true, false, false, false, false},
      {"disabled", 1, 4, false, true, false, false, false, false},
      {"skip_all", 0, 4, false, false, false, false, true, false},
      {"forced", 0, 6, false, false, false, false, true, false},
      {"read_skip_read_line", 0, 2, false, true, false, false, true, true},
      {"read_skip_unread_line_stops", 0, 2, false, false, false, false, false, false},
      {"caps_read_line", 0, 0, true, true, false, false, true, false},
      {"caps_unread_line", 0, 0, true, false, false, false, false, false},
      {"caps_cancel_held", 0, 0, true, true, true, false, false, false},
      {"auto_with_auto_skip", 0, 3, false, false, false, true, true, false},
      {"auto_alone", 0, 3, false, false, false, false, false, false},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The skip state and the input outlive a case, so each one is set from scratch here and the
    // rows can stand in any order.
    ResetSkipDisable();
    AddSkipDisable(c.disable);
    SetSkipMode(0);  // mode 2 leaves skip-all as it was
    SetSkipMode(c.mode);
    SetAutoSkip(c.auto_skip);
    SetLineRead(c.line_read);
    ResetInput();
    SetCapsLock(c.caps ? 1 : 0);
    if (c.cancel_down) Key(vk::kEscape, true);
    SnapshotInput();
    // Must come before the IsSkipRead check, which looks at what this call left behind.
    EXPECT_EQ(IsSkipping(), c.expect);
    EXPECT_EQ(IsSkipRead(), c.skip_read_after);
    // Letting go of the cancel key also clears the caps lock state, so the skip does not start
    // again on release.
    if (c.cancel_down) {
      Key(vk::kEscape, false);
      SnapshotInput();
      EXPECT_EQ(GetCapsLockState(), 0);
    }
  }
}

// Mode 1 means skip-all until the fast mode flag is set and read skip from then on; mode 5 changes
// in the same way with ZEPAMENU. The mode is set again after each change, since the choice is made
// when the mode is set.
TEST_F(Tick, SkipModeOneNeedsFastModeAndFiveFollowsZepaMenu) {
  SetSkipMode(1);
  EXPECT_TRUE(IsSkipAll());
  SetFastModeFlgAr(1);
  EXPECT_EQ(host.registry["FastModeFlg_AR"], 1);
  SetSkipMode(1);
  EXPECT_TRUE(IsSkipRead());
  EXPECT_FALSE(IsSkipAll());
  SetSkipMode(5);
  EXPECT_TRUE(IsSkipAll());
  host.env["ZEPAMENU"] = 1;
  SetSkipMode(5);
  EXPECT_TRUE(IsSkipRead());
}

// The 1 is recorded only if the jump to D is missed. The inner function records 3 after its wait,
// and D records 2 and then waits long enough to keep the run going.
constexpr const char* kDecideOuter = R"(
.func $main@T main
.func $inner@T inner
main:
  on_decide D
  call_discard $inner@T 0
  push_int 1
  syscall_discard 2 1
  return
D:
  push_int 2
  syscall_discard 2 1
  push_int 100000
  syscall_discard 1 1
  return
inner:
  push_int 50
  syscall_discard 1 1
  push_int 3
  syscall_discard 2 1
  push_int 0
  return
)";

TEST_F(Tick, DecideWhileAnInnerCallWaitsTakesTheOuterTargetAfterItReturns) {
  Load(kDecideOuter);
  StartThread("$main@T", 0);
  RunTick();
  Key(vk::kReturn, true);
  // The key is down and up again before the tick, so the press has to be remembered until the
  // inner call returns and the outer frame can take it.
  Key(vk::kReturn, false);
  RunTick();
  EXPECT_TRUE(RecordedValues().empty());  // the inner call keeps waiting
  host.clock.Advance(60);
  RunTick();
  EXPECT_EQ(RecordedValues(), (std::vector<int32_t>{3, 2}));
}

TEST_F(Tick, SkipAllTakesDecideTargetsWithoutAKey) {
  Load(kDecideOuter);
  StartThread("$main@T", 0);
  RunTick();
  SetSkipMode(4);
  RunTick();
  host.clock.Advance(60);
  RunTick();
  EXPECT_EQ(RecordedValues(), (std::vector<int32_t>{3, 2}));
}

// The break inside f does not stop f, so 4 is recorded; on return main goes on at B and the 1 is
// passed over. There on_decide finds the decide already pending and jumps to D, so the 3 is passed
// over too.
TEST_F(Tick, PendingDecideJumpsAtOnceAndBreakResumesAnOuterFrame) {
  Load(R"(
.func $main@T main
.func $f@T f
main:
  set_break B
  call_discard $f@T 0
  push_int 1
  syscall_discard 2 1
B:
  push_int 2
  syscall_discard 2 1
  on_decide D
  push_int 3
  syscall_discard 2 1
D:
  return
f:
  break
  push_int 4
  syscall_discard 2 1
  push_int 0
  return
)");
  TScriptThread* t = StartThread("$main@T", 0);
  t->pending_decide = 99;
  RunTick();
  // The break target of the outer frame is taken when f returns; the decide stamp at once.
  EXPECT_EQ(RecordedValues(), (std::vector<int32_t>{4, 2}));
}

struct ThinCase {
  int aggskip;
  bool skipping;
  int expect_composed;  // of 12 due frames
};

// While skipping, one frame in aggskip + 1 is composed: 12 / 2 = 6, 12 / 3 = 4, 12 / 4 = 3. The
// value 5 gives 3 as well, not 2, so the thinning stops at one in four. Without skipping the
// setting has no effect.
TEST_F(Tick, FrameThinningByAggSkip) {
  const ThinCase cases[] = {{0, true, 12}, {1, true, 6}, {2, true, 4},
                            {3, true, 3},  {5, true, 3}, {2, false, 12}};
  Load(".func $main@T main\nmain:\npush_int 100000\nsyscall_discard 1 1\nreturn\n");
  for (const ThinCase& c : cases) {
    SCOPED_TRACE(c.aggskip);
    // Puts the frame counter back to 0, so each case counts the same 12 frames from the same
    // phase.
    ResetTickState();
    host.env["AGGSKIP"] = c.aggskip;
    SetSkipMode(c.skipping ? 4 : 0);
    host.composed = 0;
    FreeAllThreads();
    StartThread("$main@T", 0);
    for (int k = 0; k < 12; ++k) RunTick();
    EXPECT_EQ(host.composed, c.expect_composed);
    EXPECT_EQ(GetFrameCounter(), 12);
  }
  SetSkipMode(6);  // forced skip composes nothing, the counter still runs
  host.composed = 0;
  RunTick();
  EXPECT_EQ(host.composed, 0);
  EXPECT_EQ(GetFrameCounter(), 13);
}

// -1 waits forever and 0 has no wait started. A target equal to the clock is already reached, so
// its thread is ready to run and the tick must not sleep. Skipping gives 0 even though both
// threads wait.
TEST_F(Tick, SleepTimeIsOneOnlyWhenEveryThreadWaits) {
  TScriptThread* a = CreateScriptThread(-1);
  TScriptThread* b = CreateScriptThread(-1);
  SampleVmClock();
  a->frames[0].wait_until = -1;
  b->frames[0].wait_until = 0;
  EXPECT_EQ(GetSleepTime(), 0);
  b->frames[0].wait_until = GetVmClock() + 5;
  EXPECT_EQ(GetSleepTime(), 1);
  b->frames[0].wait_until = GetVmClock();
  EXPECT_EQ(GetSleepTime(), 0);
  b->frames[0].wait_until = -1;
  EXPECT_EQ(GetSleepTime(), 1);
  SetSkipMode(4);
  EXPECT_EQ(GetSleepTime(), 0);
}

// The menu request is not lost while the lock is on: the first tick returns 0, and the one after
// the unlock gives the restart.
TEST_F(Tick, UpdateLockHoldsMenuRequestsAndTheMainThreadEndsTheRun) {
  Load(".func $main@T main\nmain:\npush_int 10\nsyscall_discard 1 1\nreturn\n");
  StartThread("$main@T", 0);
  host.update_lock = 1;
  host.menu_results = {1};
  EXPECT_EQ(RunTick(), 0);
  host.update_lock = 0;
  EXPECT_EQ(RunTick(), kVmLoadRestart);
  host.clock.Advance(20);
  EXPECT_EQ(RunInterpreter(), kVmRunEnded);
}

TEST_F(Tick, ReadMarksAreSetAndReadBackOnTheSecondPass) {
  Load(".lines 4\n.func $main@T main\nmain:\nline 2\npush_int 10\nsyscall_discard 1 1\nline 2\nreturn\n");
  StartThread("$main@T", 0);
  RunTick();
  EXPECT_FALSE(IsLineRead());
  host.clock.Advance(20);
  RunTick();
  EXPECT_TRUE(IsLineRead());
  SetAlwaysReadList("OTHER.SNO TEST.SNO");
  // Cleared by hand, so the true below has to be set anew by the tick of thread 7.
  SetLineRead(false);
  TScriptThread* t = StartThread("$main@T", 7);  // not the main thread: no read marks
  (void)t;
  RunTick();
  EXPECT_TRUE(IsLineRead());
}

}  // namespace
}  // namespace sorvin::test
