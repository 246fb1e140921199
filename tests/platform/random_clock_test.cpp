/*
 * Pins the engine's random generator to fixed seeds and outputs, and checks millisecond clock
 * arithmetic on 32-bit stamps that wrap. The arithmetic runs on literal stamps. The last tests
 * drive a fake clock, first directly and then through SetClock, which swaps the clock behind the
 * free functions NowMs and SleepMs.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/random.h"

namespace sorvin {
namespace {

TEST(EngineRand, KnownSequencesOfTheCRuntimeGenerator) {
  SeedRandom(1);
  EXPECT_EQ(EngineRand(), 41);
  EXPECT_EQ(EngineRand(), 18467);
  EXPECT_EQ(EngineRand(), 6334);
  EXPECT_EQ(EngineRand(), 26500);
  SeedRandom(12345);
  EXPECT_EQ(EngineRand(), 7584);
  SeedRandom(1);
  EXPECT_EQ(EngineRand(), 41);  // reseeding restarts the sequence
}

TEST(EngineRand, StaysInFifteenBits) {
  // This seed has its top bit set, so the range check also covers one that would be negative as a
  // signed int.
  SeedRandom(0xDEADBEEF);
  for (int i = 0; i < 100000; ++i) {
    int r = EngineRand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, kRandMax);
  }
}

TEST(Clock, WrapSafeComparisons) {
  struct Case {
    uint32_t now, target;
    bool reached;
  } cases[] = {
      {100, 100, true},        {99, 100, false},       {5, 0xFFFFFFF0u, true},
      {0xFFFFFFF0u, 5, false}, {0x80000000u, 1, true}, {1, 0x7FFFFFFFu, false},
  };
  for (const auto& c : cases) {
    // Reached means that now - target, modulo 2^32, is below 2^31: 5 - 0xFFFFFFF0 is 21, so true;
    // 1 - 0x7FFFFFFF is 0x80000002, so false.
    EXPECT_EQ(TimeReached(c.now, c.target), c.reached) << c.now << " vs " << c.target;
  }
  EXPECT_EQ(ElapsedMs(0xFFFFFFF0u, 0x10u), 0x20u);
}

TEST(Clock, DifferencesAcrossTheWrap) {
  struct Case {
    uint32_t later, earlier;
    int32_t diff;
    int64_t distance;
  } cases[] = {
      {100, 40, 60, 60},
      {40, 100, -60, 60},
      {5, 0xFFFFFFF0u, 21, 21},  // the later stamp has wrapped
      {0xFFFFFFF0u, 5, -21, 21},
      {0x7FFFFFFFu, 0, INT32_MAX, INT32_MAX},
      {0x80000000u, 0, INT32_MIN, int64_t{1} << 31},  // the farthest apart: 2^31 either way
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClockDiffMs(c.later, c.earlier), c.diff) << c.later << " - " << c.earlier;
    EXPECT_EQ(ClockDistanceMs(c.later, c.earlier), c.distance) << c.later << " - " << c.earlier;
  }
  // Signed script-clock stamps take the same path through their bit patterns.
  EXPECT_EQ(ClockDiffMs(static_cast<uint32_t>(INT32_MIN + 5), static_cast<uint32_t>(INT32_MAX - 4)), 10);
}

TEST(Clock, FakeClockNeverReadsZero) {
  FakeClock fake(0);
  EXPECT_EQ(fake.NowMs(), 1u);
  fake.Set(0xFFFFFFF0u);
  fake.Advance(0x10);  // wraps onto 0
  EXPECT_EQ(fake.NowMs(), 1u);
  // Reading 10 shows that the 1 replaced the stored 0; adjusting only the reading would give 0 + 9
  // = 9.
  fake.SleepMs(9);
  EXPECT_EQ(fake.NowMs(), 10u);
}

TEST(Clock, InstalledClockServesNowAndRealClockComesBack) {
  FakeClock fake(777);
  Clock* previous = SetClock(&fake);
  EXPECT_EQ(NowMs(), 777u);
  SleepMs(3);
  EXPECT_EQ(NowMs(), 780u);
  // The fake lives on this stack frame, so it has to be uninstalled before the test returns.
  SetClock(previous);
  EXPECT_NE(&GetClock(), &fake);
  EXPECT_NE(NowMs(), 0u);
}

}  // namespace
}  // namespace sorvin
