#include "graphics/scale/copy_workers.h"

#include <array>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "host/system_services.h"

namespace sorvin {
namespace {
int g_processor_override = 0;
int g_failing_starts = 0;

using TRowFn = std::function<void(size_t, TRowRange)>;

// Helper threads kept between copies: starting threads cost about as much as a whole 800x600
// copy. Each is started the first time a copy needs it, then sleeps until it is handed a range;
// the pool is destroyed at exit, which wakes and joins them.
class TWorkerPool {
 public:
  static constexpr size_t kHelpers = 3;

  ~TWorkerPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    for (THelper& h : helpers_) h.wake.notify_one();
    for (THelper& h : helpers_) {
      if (h.thread.joinable()) h.thread.join();
    }
  }

  // Gives helper `slot` fn(index, range); false when its thread cannot be started. The test aid
  // fails hand-offs to helpers already running too, so that the fallback stays reachable.
  bool Hand(size_t slot, const TRowFn& fn, size_t index, TRowRange range) {
    THelper& h = helpers_[slot];
    std::lock_guard<std::mutex> lock(mutex_);
    if (g_failing_starts > 0) {
      --g_failing_starts;
      return false;
    }
    if (!h.thread.joinable()) {
      try {
        h.thread = std::thread([this, slot] { Loop(slot); });
      } catch (const std::system_error&) {
        return false;
      }
    }
    h.fn = &fn, h.index = index, h.range = range, h.busy = true;
    h.wake.notify_one();
    return true;
  }

  void WaitAll() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] {
      for (const THelper& h : helpers_) {
        if (h.busy) return false;
      }
      return true;
    });
  }

 private:
  struct THelper {
    std::thread thread;
    std::condition_variable wake;
    const TRowFn* fn = nullptr;
    size_t index = 0;
    TRowRange range{0, 0};
    bool busy = false;
  };

  void Loop(size_t slot) {
    THelper& h = helpers_[slot];
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      h.wake.wait(lock, [&] { return h.busy || stopping_; });
      if (!h.busy) return;
      lock.unlock();
      (*h.fn)(h.index, h.range);
      lock.lock();
      h.busy = false;
      done_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable done_;
  std::array<THelper, kHelpers> helpers_;
  bool stopping_ = false;
};

TWorkerPool& Pool() {
  static TWorkerPool pool;
  return pool;
}

}  // namespace

int CopyProcessorCount() {
  if (g_processor_override > 0) return g_processor_override;
  // The host's count is asked of the system once; a copy comes every frame.
  return GetProcessorCount();
}

void SetCopyProcessorCountForTesting(int count) { g_processor_override = count > 0 ? count : 0; }

void FailNextWorkerStartsForTesting(int count) { g_failing_starts = count > 0 ? count : 0; }

int RunRowRanges(const std::vector<TRowRange>& ranges, const TRowFn& fn) {
  if (ranges.empty()) return 0;
  std::vector<size_t> not_handed;
  int handed = 0;
  for (size_t i = 0; i + 1 < ranges.size(); ++i) {
    if (i < TWorkerPool::kHelpers && Pool().Hand(i, fn, i, ranges[i])) {
      ++handed;
    } else {
      not_handed.push_back(i);
    }
  }
  fn(ranges.size() - 1, ranges.back());
  for (size_t i : not_handed) fn(i, ranges[i]);
  if (handed > 0) Pool().WaitAll();
  return handed;
}

}  // namespace sorvin
