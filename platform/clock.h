// The millisecond clock: monotonic, wrapping 32-bit, never 0 (0 means "no time" to callers).
// All comparisons of clock values must be wrap-safe (TimeReached, ElapsedMs, ClockDiffMs).
#pragma once

#include <cstdint>

#include "platform/clock_diff.h"

namespace sorvin {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t NowMs() = 0;  // never 0
  virtual void SleepMs(uint32_t ms) = 0;
};

// The real clock until SetClock installs another (not owned; nullptr restores the real one).
Clock* SetClock(Clock* clock);
Clock& GetClock();
inline uint32_t NowMs() { return GetClock().NowMs(); }
inline void SleepMs(uint32_t ms) { GetClock().SleepMs(ms); }

// True when `now` is at or after `target`, for targets less than 2^31 ms away.
inline bool TimeReached(uint32_t now, uint32_t target) { return ClockDiffMs(now, target) >= 0; }
inline uint32_t ElapsedMs(uint32_t from, uint32_t to) { return to - from; }

// A clock for tests that moves only when told to.
class FakeClock : public Clock {
 public:
  explicit FakeClock(uint32_t start = 1000) : now_(start ? start : 1) {}
  uint32_t NowMs() override { return now_; }
  void SleepMs(uint32_t ms) override { Advance(ms); }
  void Advance(uint32_t ms) {
    now_ += ms;
    if (now_ == 0) now_ = 1;
  }
  void Set(uint32_t t) { now_ = t ? t : 1; }

 private:
  uint32_t now_;
};

}  // namespace sorvin
