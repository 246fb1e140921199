// Row ranges over the helper threads: every range runs exactly once, helpers take all but the
// last (at most three), refused helpers leave their ranges to the calling thread, and the
// helpers serve call after call.
#include "graphics/scale/copy_workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "tests/graphics/page_fixture.h"

namespace sorvin::test {
namespace {

class CopyWorkersTest : public PageTest {};

TEST_F(CopyWorkersTest, EveryRangeRunsOnceOnItsThread) {
  struct {
    int ranges, failing, helpers;
  } cases[] = {{1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 0, 3}, {5, 0, 3}, {6, 0, 3},
               {4, 1, 2}, {4, 2, 1}, {4, 3, 0}, {4, 9, 0}, {2, 1, 0}, {6, 2, 1}};
  const std::thread::id caller = std::this_thread::get_id();
  for (int round = 0; round < 20; ++round) {
    for (auto c : cases) {
      std::vector<TRowRange> ranges;
      for (int i = 0; i < c.ranges; ++i) ranges.push_back(TRowRange{10 * i, 10 * i + 10});
      std::vector<std::atomic<int>> runs(c.ranges);
      std::vector<std::thread::id> threads(c.ranges);
      FailNextWorkerStartsForTesting(c.failing);
      const int helpers = RunRowRanges(ranges, [&](size_t i, TRowRange r) {
        EXPECT_EQ(r.first, 10 * int(i));
        threads[i] = std::this_thread::get_id();
        ++runs[i];
      });
      FailNextWorkerStartsForTesting(0);
      EXPECT_EQ(helpers, c.helpers) << c.ranges << " ranges, " << c.failing << " refused";
      int on_caller = 0;
      for (int i = 0; i < c.ranges; ++i) {
        EXPECT_EQ(runs[i].load(), 1) << i;
        on_caller += threads[i] == caller;
      }
      EXPECT_EQ(on_caller, c.ranges - c.helpers) << c.ranges << " ranges, " << c.failing << " refused";
      EXPECT_EQ(threads.back(), caller);
    }
  }
}

}  // namespace
}  // namespace sorvin::test
