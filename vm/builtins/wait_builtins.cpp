// Time and frame waits and the clock rate. Wait state lives in the frame's two wait words.
#include "platform/clock_diff.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/dispatch/vm_host.h"
#include "vm/exec/interpreter.h"
#include "vm/exec/script_thread.h"
#include "vm/exec/skip_modes.h"
#include "vm/exec/vm_clock.h"

namespace sorvin {
namespace {

constexpr int32_t kTwelveHours = 43200000;
constexpr int32_t kMainThreadId = 0;

// Common end of a time wait. Zeroing the word lets the next wait in this frame start afresh, and
// the clock hold is lifted even if this wait never set it.
int TimeWaitDone(TBuiltinCall& c) {
  *c.wait_until = 0;
  SetClockHold(false);
  return ReturnInt(c, 0);
}

int time_wait(TBuiltinCall& c) {
  int32_t& until = *c.wait_until;
  // The word holds 0 for not started, -1 for no time limit, or else the target time. The starting
  // call always waits, even for 0 ms.
  if (until == 0) {
    int32_t ms = ArgInt(c, 0);
    int32_t now = GetVmClock();
    if (ms > 0) {
      until = WaitTargetAfter(ms);
    } else if (ms == 0) {
      until = now ? now : 1;  // 0 would read as "not started"
      if (GetVmHost().GetEnvInt("NOUPDATEONWAIT0", 0) != 0) SetClockHold(true);
    } else if (ms == -2) {
      until = now - 10;
      // 0 and -1 have meanings of their own, so a clock of 10 or 9 gives -2 instead.
      if (until == 0 || until == -1) until = -2;
      SetClockHold(true);
    } else {
      until = -1;
    }
    return kBuiltinWait;
  }
  TScriptThread* t = CurrentThread();
  // The thread and skip tests come before the -1 test, since they are the only ways out of a wait
  // without a limit.
  if (t && t->state != kThreadRunning) return TimeWaitDone(c);
  if (t && t->id == kMainThreadId && IsSkipping()) return TimeWaitDone(c);
  if (until == -1) return kBuiltinWait;
  if (TimeWaitOver(until)) return TimeWaitDone(c);
  return kBuiltinWait;
}

int time_wait_until(TBuiltinCall& c) {
  int32_t& until = *c.wait_until;
  int32_t now = GetVmClock();
  if (until == 0) {
    int32_t base = ArgInt(c, 0);
    int32_t ms = ArgInt(c, 1);
    // 64 bits keep the subtraction from overflowing.
    int64_t gap = int64_t{now} - base;
    if (gap < 0) gap = -gap;
    // A base ten or more periods away is replaced by the present: with ms 16, a gap of 159 keeps
    // it and 160 does not.
    if (gap >= int64_t{10} * ms) base = now;
    until = base + ms;
    if (until == 0) until = 1;
    return kBuiltinWait;
  }
  int32_t ahead = ClockDiffMs(until, now);
  // A target more than twelve hours ahead counts as reached, so a stray base cannot stall the
  // script.
  if (ahead > 0 && ahead <= kTwelveHours) return kBuiltinWait;
  int32_t late = now - 10;
  // Lateness is carried over up to 10 ms. For target 1000, a clock of 1005 returns 1000, but 1030
  // returns 1020. Passed back as the next base, this keeps a steady pace.
  int32_t result = ClockDiffMs(until, late) > 0 ? until : late;
  until = 0;
  return ReturnInt(c, result);
}

// The flag is the second argument; with fewer than two arguments it is 0.
int frame_wait(TBuiltinCall& c) {
  int32_t& until = *c.wait_until;
  int32_t& aux = *c.wait_aux;
  if (until == 0) {
    until = WaitTargetAfter(1);
    aux = GetFrameCounter();
    if (ArgIntOr(c, 1, 0) == 0) RequestFrame();
    return kBuiltinWait;
  }
  // While updates are locked the wait ends at once, without asking for a new frame.
  bool over = GetVmHost().GetUpdateLockCount() != 0;
  if (!over) {
    if (!TimeWaitOver(until)) return kBuiltinWait;
    // Time alone is not enough: until the frame counter moves, the wait is renewed 1 ms at a time.
    if (GetFrameCounter() == aux) {
      until = WaitTargetAfter(1);
      return kBuiltinWait;
    }
  }
  until = 0;
  aux = 0;
  return ReturnInt(c, 0);
}

int clock_rate_set(TBuiltinCall& c) {
  SetClockRate(ArgFloat(c, 0));
  return ReturnInt(c, 0);
}

constexpr TBuiltinRow kRows[] = {
    {0xcf35f0e3, "time_wait", TBuiltinKind::kInline, "i", time_wait},
    {0xff75cd29, "time_wait_until", TBuiltinKind::kInline, "ii", time_wait_until},
    {0x4662e95d, "frame_wait", TBuiltinKind::kInline, "[vi", frame_wait},
    {0x806261ce, "clock_rate_set", TBuiltinKind::kInline, "f", clock_rate_set},
};

}  // namespace

const TBuiltinFamily kWaitBuiltins{"wait", kRows};

}  // namespace sorvin
