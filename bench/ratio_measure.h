// The timing loop the benchmarks share: our operation against a baseline in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace sorvin::bench {

inline double SecondsSince(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Reports the baseline's time over ours as `ratio_name` and returns our fastest call in seconds.
// The baseline runs between the timed calls (outside the benchmark's clock), and each side
// keeps its fastest call, so a busy machine slows both alike rather than whichever ran during
// the busy spell.
template <class Op, class Ref>
double MeasureAgainst(benchmark::State& state, const char* ratio_name, Op op, Ref ref) {
  double ours = 1e30, theirs = 1e30;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    op();
    benchmark::ClobberMemory();
    ours = std::min(ours, SecondsSince(t0));
    state.PauseTiming();
    t0 = std::chrono::steady_clock::now();
    ref();
    benchmark::ClobberMemory();
    theirs = std::min(theirs, SecondsSince(t0));
    state.ResumeTiming();
  }
  state.counters[ratio_name] = theirs / ours;
  return ours;
}

}  // namespace sorvin::bench
