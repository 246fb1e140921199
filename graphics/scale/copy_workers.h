// Running disjoint row ranges of one scaled copy on worker threads.
#pragma once

#include <functional>
#include <vector>

namespace sorvin {

// Processors available for the scaled copy's workers (at least 1).
int CopyProcessorCount();
// Test aid: a count > 0 replaces the machine's; 0 restores it.
void SetCopyProcessorCountForTesting(int count);
// Test aid: the next `count` hand-offs to a helper fail, as when the system refuses to start
// its thread.
void FailNextWorkerStartsForTesting(int count);

struct TRowRange {
  int first, end;
};

// Runs fn(i, range) for every range: the last on the calling thread, the others (up to three) on
// helper threads that stay for later calls; a range whose helper cannot start runs on the
// calling thread. Returns once every range is done, with the number of ranges helpers ran.
int RunRowRanges(const std::vector<TRowRange>& ranges, const std::function<void(size_t, TRowRange)>& fn);

}  // namespace sorvin
