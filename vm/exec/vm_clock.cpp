/*
 * Turns the host's live milliseconds into the script clock and judges time waits against it.
 * SampleVmClock stores one value that all readers share until the next sample, and passes it to
 * the input layer even while held. A rate change moves the offset or the scaling start, not the
 * stored sample.
 */
#include "vm/exec/vm_clock.h"

#include <cmath>

#include "host/input_state.h"
#include "platform/clock_diff.h"
#include "vm/dispatch/vm_host.h"

namespace sorvin {
namespace {

int32_t g_clock = 0;
uint32_t g_offset = 0;
uint32_t g_scale_start = 0;
double g_rate = 1.0;
bool g_hold = false;

constexpr int32_t kHoldDriftMs = 500;
constexpr int32_t kClockJumpMs = 43200000;

// trunc(x) reduced modulo 2^32; a product beyond any sane range counts as 0 rather than UB.
uint32_t ScaledElapsed(uint32_t elapsed, double rate) {
  double t = std::trunc(static_cast<double>(elapsed) * rate);
  if (!std::isfinite(t) || std::fabs(t) >= 9.0e18) return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(t));
}

}  // namespace

int32_t GetVmClock() { return g_clock; }

int32_t ReadLiveClock() {
  uint32_t live = GetVmHost().LiveMs();
  if (g_scale_start == 0) return static_cast<int32_t>(live + g_offset);
  return static_cast<int32_t>(g_scale_start + ScaledElapsed(live - g_scale_start, g_rate) + g_offset);
}

void SampleVmClock() {
  if (!g_hold) {
    g_clock = ReadLiveClock();
  } else if (ClockDistanceMs(ReadLiveClock(), g_clock) > kHoldDriftMs) {
    g_hold = false;
  }
  // The input layer stamps and ages presses by this tick's clock.
  SetInputClock(g_clock);
}

void SetClockRate(double rate) {
  uint32_t live = GetVmHost().LiveMs();
  if (rate == 1.0) {
    // If live is 1500 and the clock 2000, the offset becomes 500 and unscaled time continues from
    // 2000.
    g_offset = static_cast<uint32_t>(g_clock) - live;
    g_scale_start = 0;
  } else {
    // Zero means unscaled, so a live reading of 0 starts at 1.
    g_scale_start = live ? live : 1;
  }
  g_rate = rate;
}

double GetClockRate() { return g_rate; }
void SetClockHold(bool on) { g_hold = on; }
bool IsClockHeld() { return g_hold; }

void ResetVmClock() {
  g_offset = 0;
  g_scale_start = 0;
  g_rate = 1.0;
  g_hold = false;
}

int32_t WaitTargetAfter(int32_t ms) {
  // Added unsigned so that passing the i32 limit wraps instead of being undefined.
  int32_t t = static_cast<int32_t>(static_cast<uint32_t>(g_clock) + static_cast<uint32_t>(ms));
  if (t == 0) return 1;
  if (t == -1) return -2;
  return t;
}

bool TimeWaitOver(int32_t until) {
  int32_t d = ClockDiffMs(g_clock, until);
  return d >= 0 || d < -kClockJumpMs;
}

}  // namespace sorvin
