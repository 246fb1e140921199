// The VM clock: live milliseconds plus an offset, optionally scaled, sampled once per tick and
// optionally held by the scripts. Values are i32 and wrap; compare them with a signed difference.
#pragma once

#include <cstdint>

namespace sorvin {

int32_t GetVmClock();
// The clock formula evaluated now.
int32_t ReadLiveClock();
// Tick step 1: takes a new sample unless held; a hold drifting more than 500 ms releases itself.
void SampleVmClock();
// clock_rate_set: 1.0 ends scaling without a jump, any other rate starts it from now.
void SetClockRate(double rate);
double GetClockRate();
void SetClockHold(bool on);
bool IsClockHeld();
// Offset 0, no scaling, rate 1.0, no hold (start of every run).
void ResetVmClock();

// A time wait's end: VM clock + ms, never 0 ("not started") or -1 ("forever").
int32_t WaitTargetAfter(int32_t ms);
// The wait is over when the clock reached it, or when it lies more than 12 hours away either
// way (the clock jumped).
bool TimeWaitOver(int32_t until);

}  // namespace sorvin
