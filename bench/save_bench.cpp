// Saving and loading a game of 2000 variables, 200 strings, 20 arrays and a full 40000-byte
// history, each against writing the same number of bytes with one write() and fsync().
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/ratio_measure.h"
#include "platform/atomic_file.h"
#include "vm/save/save_image.h"

namespace sorvin::bench {
namespace {

// The three loops take names from separate ranges, so no two globals share one: numbers end at
// 0x17CF, strings run from 0x9000 to 0x90C7 and arrays from 0xA000 to 0xA013. The caller must pass
// the result to ReleaseImageValues when done with it.
TSaveImage MakeGame() {
  TSaveImage s;
  s.header.title = "bench";
  s.header.history.assign(kSavedHistoryBytes, 'h');
  TSavedFrame f;
  f.name = "START.SNO";
  f.base = 1, f.top = 1;
  s.frames = {f};
  for (int k = 0; k < 2000; ++k) {
    TValue v;
    v.name = 0x1000u + k, v.scope = kScopeGlobal, v.i = k;
    s.globals.push_back(v);
  }
  for (int k = 0; k < 200; ++k) {
    TValue v;
    v.name = 0x9000u + k, v.type = kTypeString, v.scope = kScopeGlobal;
    // The number on the end makes each of the 200 strings different.
    v.str = NewRefString("a line of text the player saw, number " + std::to_string(k));
    s.globals.push_back(v);
  }
  for (int k = 0; k < 20; ++k) {
    TValue v;
    v.name = 0xA000u + k, v.type = kTypeIntArray, v.scope = kScopeGlobal;
    v.arr = NewRefArray(1, 10, 10);
    s.globals.push_back(v);
  }
  s.stack_values = {TValue{}};
  return s;
}

// The folder the files go to: the build's own, which lies on the disk the saves would.
std::string BenchPath(const char* name) { return (std::filesystem::current_path() / name).string(); }

// O_TRUNC makes every call write the whole file again from empty, and fsync keeps the wait for the
// disk inside the measured time.
void WriteAndSync(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (::write(fd, bytes.data(), bytes.size()) < 0) benchmark::DoNotOptimize(fd);
  ::fsync(fd);
  ::close(fd);
}

void BM_SaveWrite(benchmark::State& state) {
  TSaveImage game = MakeGame();
  const std::string path = BenchPath("bench_save.sav"), plain = BenchPath("bench_plain.bin");
  // Built once ahead of the loop, so the baseline pays only for writing, while the timed save
  // builds its bytes anew on each call. If the plain write takes 2 ms and the save 4 ms, the ratio
  // is 0.5.
  const std::string bytes = BuildSaveFile(game);
  MeasureAgainst(
      state, "write_fsync_over_save", [&] { AtomicWriteFile(path, BuildSaveFile(game)); },
      [&] { WriteAndSync(plain, bytes); });
  state.counters["bytes"] = static_cast<double>(bytes.size());
  // The timed lambda holds game by reference, so its values may go only after the loop has ended.
  ReleaseImageValues(game);
  std::filesystem::remove(path);
  std::filesystem::remove(plain);
}

void BM_SaveLoad(benchmark::State& state) {
  TSaveImage game = MakeGame();
  const std::string path = BenchPath("bench_load.sav"), plain = BenchPath("bench_plain2.bin");
  const std::string bytes = BuildSaveFile(game);
  // The load needs this file in place before its first timed call; writing it is not timed.
  AtomicWriteFile(path, bytes);
  MeasureAgainst(
      state, "write_fsync_over_load",
      [&] {
        std::string read;
        ReadWholeFile(path, read);
        // A new staging object for each call, destroyed before the lambda returns, so its teardown
        // counts as load time.
        TStagedSave staged;
        benchmark::DoNotOptimize(ParseSaveFile(read, staged));
      },
      [&] { WriteAndSync(plain, bytes); });
  ReleaseImageValues(game);
  std::filesystem::remove(path);
  std::filesystem::remove(plain);
}

BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sorvin::bench

BENCHMARK_MAIN();
