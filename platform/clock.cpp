/*
 * Serves one process-wide clock: the installed one, or else a wrapper around steady_clock whose
 * millisecond count is cut to 32 bits.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace sorvin {
namespace {

class SystemClock : public Clock {
 public:
  uint32_t NowMs() override {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    uint32_t v = static_cast<uint32_t>(ms);
    // The cut count passes through 0 every 2^32 ms, about 49.7 days; 1 stands in for it then.
    return v ? v : 1;
  }
  void SleepMs(uint32_t ms) override {
    if (ms == 0) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
  }
};

SystemClock g_system_clock;
Clock* g_clock = nullptr;

}  // namespace

Clock* SetClock(Clock* clock) {
  Clock* old = g_clock;
  g_clock = clock;
  return old;
}

Clock& GetClock() { return g_clock ? *g_clock : g_system_clock; }

}  // namespace sorvin
