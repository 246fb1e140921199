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
    EXPECT_EQ(TimeReached(c.now, c.target), c.reached) << c.now << " vs " << c.target;
  }
  EXPECT_EQ(ElapsedMs(0xFFFFFFF0u, 0x10u), 0x20u);
}

TEST(Clock, FakeClockNeverReadsZero) {
  FakeClock fake(0);
  EXPECT_EQ(fake.NowMs(), 1u);
  fake.Set(0xFFFFFFF0u);
  fake.Advance(0x10);  // wraps onto 0
  EXPECT_EQ(fake.NowMs(), 1u);
  fake.SleepMs(9);
  EXPECT_EQ(fake.NowMs(), 10u);
}

TEST(Clock, InstalledClockServesNowAndRealClockComesBack) {
  FakeClock fake(777);
  Clock* previous = SetClock(&fake);
  EXPECT_EQ(NowMs(), 777u);
  SleepMs(3);
  EXPECT_EQ(NowMs(), 780u);
  SetClock(previous);
  EXPECT_NE(&GetClock(), &fake);
  EXPECT_NE(NowMs(), 0u);
}

}  // namespace
}  // namespace sorvin
