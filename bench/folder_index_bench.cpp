// Registering a folder data set, in files indexed per second, at two sizes. "x_listing" is a
// plain listing of the same folder (readdir and stat of every file, as the index does) timed in
// the same run, over ours: a scan that stays linear keeps it at the same value at both sizes,
// one that grows with the square of the files sees it fall as the folder grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "host/file_layer.h"
#include "platform/files.h"
#include "platform/process.h"
#include "tests/support/temp_folder.h"

namespace sorvin {
namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A game folder whose "data" set holds n pictures, spread over subfolders as games keep them.
void WriteDataSet(const test::TempFolder& root, int n) {
  char name[64];
  for (int i = 0; i < n; ++i) {
    std::snprintf(name, sizeof name, "data/ev%02d/bg%06d.png", i / 1000, i);
    root.Write(name, "");
  }
}

void IndexBench(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  test::TempFolder root;
  WriteDataSet(root, n);
  const std::string previous = CurrentHostFolder();
  ChangeCurrentHostFolder(root.path().string());
  double ours = 1e30, listing = 1e30;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (RegisterArchiveSource("data", false) != 0) state.SkipWithError("the folder was not indexed");
    ours = std::min(ours, Seconds(t0));
    state.PauseTiming();
    ResetFileLayerForTesting();
    t0 = std::chrono::steady_clock::now();
    size_t seen = 0;
    for (const HostDirEntry& sub : ListHostDirectory(root.Path("data")))
      seen += ListHostDirectory(root.Path("data/" + sub.name)).size();
    benchmark::DoNotOptimize(seen);
    listing = std::min(listing, Seconds(t0));
    state.ResumeTiming();
  }
  ChangeCurrentHostFolder(previous);
  state.counters["files_per_s"] = n / ours;
  state.counters["x_listing"] = listing / ours;
}

}  // namespace
}  // namespace sorvin

BENCHMARK(sorvin::IndexBench)->Arg(2000)->Arg(32000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
