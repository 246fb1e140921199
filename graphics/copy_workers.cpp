/*
 * Spreads work on rows over threads: each range but the last is offered to a new thread, the last
 * runs on the calling thread, and the call returns once all are done. The function may run for
 * several ranges at once, so it must not write data that another range uses.
 */
#include "graphics/copy_workers.h"

#include <system_error>
#include <thread>

namespace sorvin {
namespace {
int g_processor_override = 0;
int g_failing_starts = 0;
}  // namespace

int CopyProcessorCount() {
  if (g_processor_override > 0) return g_processor_override;
  unsigned n = std::thread::hardware_concurrency();
  // hardware_concurrency gives 0 when the count is unknown.
  return n == 0 ? 1 : static_cast<int>(n);
}

void SetCopyProcessorCountForTesting(int count) { g_processor_override = count > 0 ? count : 0; }

void FailNextWorkerStartsForTesting(int count) { g_failing_starts = count > 0 ? count : 0; }

int RunRowRanges(const std::vector<TRowRange>& ranges, const std::function<void(size_t, TRowRange)>& fn) {
  if (ranges.empty()) return 0;
  std::vector<std::thread> threads;
  std::vector<size_t> not_started;
  for (size_t i = 0; i + 1 < ranges.size(); ++i) {
    try {
      if (g_failing_starts > 0) {
        --g_failing_starts;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      }
      threads.emplace_back(fn, i, ranges[i]);
    } catch (const std::system_error&) {
      // A failed start costs speed, not rows: the range runs on the calling thread after the last
      // one.
      not_started.push_back(i);
    }
  }
  fn(ranges.size() - 1, ranges.back());
  for (size_t i : not_started) fn(i, ranges[i]);
  for (std::thread& t : threads) t.join();
  return static_cast<int>(threads.size());
}

}  // namespace sorvin
