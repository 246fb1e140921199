// Blitter throughput as a fraction of memcpy over the same bytes, measured in the same run.
// Each benchmark reports "x_memcpy": its bytes per second over memcpy's for those bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/blend_rows.h"
#include "graphics/blitters.h"
#include "graphics/page_store.h"
#include "graphics/scaled_copy.h"

namespace sorvin {
namespace {

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{40, 20}, {800, 600}, {4096, 4096}};

void Randomise(TPage* p, unsigned seed) {
  std::mt19937 rng(seed);
  for (size_t i = 0; i < static_cast<size_t>(p->stride) * p->height; ++i) p->bits[i] = uint8_t(rng());
}

// Seconds per byte of memcpy between two buffers of `bytes`, best of a few timed rounds.
double MemcpySecondsPerByte(size_t bytes) {
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  const int reps = static_cast<int>(std::max<size_t>(1, (64u << 20) / bytes));
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) {
      std::memcpy(b.data(), a.data(), bytes);
      benchmark::DoNotOptimize(b.data());
      benchmark::ClobberMemory();
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best = std::min(best, s / reps / bytes);
  }
  return best;
}

// Runs op each iteration; `touched` is the bytes the operation must read and write, and the
// memcpy reference moves touched / 2 bytes (each memcpy byte is one read and one write).
template <class Op>
void Measure(benchmark::State& state, size_t touched, Op op) {
  for (auto _ : state) {
    op();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * touched);
  const double ref = MemcpySecondsPerByte(touched / 2) * (touched / 2);
  const double per_op = state.iterations() ? 0 : 0;
  (void)per_op;
  state.counters["memcpy_s"] = ref;
  state.counters["x_memcpy"] =
      benchmark::Counter(ref * state.iterations(), benchmark::Counter::kIsRate);  // ref time / op time
}

struct Pages {
  TPage* src24;
  TPage* dst24;
  TPage* cov8;
  TPage* dst_mask;
};

Pages MakePages(Size s) {
  FreeAllPages();
  Pages p{CreatePage24(s.w, s.h, false), CreatePage24(s.w, s.h, false), CreatePage8(s.w, s.h, false),
          CreatePage8(s.w, s.h, false)};
  Randomise(p.src24, 1), Randomise(p.dst24, 2), Randomise(p.cov8, 3), Randomise(p.dst_mask, 4);
  AttachMaskPage(p.src24, p.cov8, false);
  return p;
}

void BM_Copy(benchmark::State& state) {
  Size s = kSizes[state.range(0)];
  Pages p = MakePages(s);
  const size_t wh = size_t(s.w) * s.h;
  Measure(state, 6 * wh, [&] { CopyPageRect(p.src24, {0, 0, s.w, s.h}, p.dst24, {0, 0, s.w, s.h}); });
}

void BM_Fill(benchmark::State& state) {
  Size s = kSizes[state.range(0)];
  Pages p = MakePages(s);
  const size_t wh = size_t(s.w) * s.h;
  // A fill only writes: its reference is memcpy of the same written bytes (3wh read + write).
  Measure(state, 6 * wh, [&] {
    TPageRect r{0, 0, s.w, s.h};
    FillPageRect(p.dst24, &r, 0x123456);
  });
}

void BM_Blend(benchmark::State& state) {
  Size s = kSizes[state.range(0)];
  Pages p = MakePages(s);
  const size_t wh = size_t(s.w) * s.h;
  Measure(state, 9 * wh, [&] { BlendCopy(p.src24, {0, 0, s.w, s.h}, p.dst24, {0, 0, s.w, s.h}, 100); });
}

void BM_MaskedBlend(benchmark::State& state) {
  Size s = kSizes[state.range(0)];
  Pages p = MakePages(s);
  const size_t wh = size_t(s.w) * s.h;
  Measure(state, 10 * wh, [&] { MaskedBlendCopy(p.src24, {0, 0, s.w, s.h}, p.dst24, {0, 0, s.w, s.h}, 0); });
}

void BM_AddCopy(benchmark::State& state) {
  Size s = kSizes[state.range(0)];
  Pages p = MakePages(s);
  const size_t wh = size_t(s.w) * s.h;
  Measure(state, 9 * wh, [&] { AddCopy(p.src24, {0, 0, s.w, s.h}, p.dst24, {0, 0, s.w, s.h}, 128); });
}

void BM_BilinearScale(benchmark::State& state) {
  Size s = kSizes[state.range(0)];
  Pages p = MakePages(s);
  const size_t wh = size_t(s.w) * s.h;
  // Scale 1.25 from the centre: the destination page is fully written from 0.8 of the source.
  Measure(state, 6 * wh,
          [&] { HQGrpModifyCopy(p.src24, {0, 0, s.w, s.h}, p.dst24, {0, 0, s.w, s.h}, 1.25, 1.25); });
}

#define SIZES ->DenseRange(0, 2)->ArgName("size")
BENCHMARK(BM_Copy) SIZES;
BENCHMARK(BM_Fill) SIZES;
BENCHMARK(BM_Blend) SIZES;
BENCHMARK(BM_MaskedBlend) SIZES;
BENCHMARK(BM_AddCopy) SIZES;
BENCHMARK(BM_BilinearScale) SIZES->UseRealTime();

// The optimised build must give the rule's bytes exactly, or a speed-up has changed the result.
bool RowsMatchTheRule() {
  std::mt19937 rng(99);
  std::vector<uint8_t> a(3 * 300), b(3 * 300), out(3 * 300);
  for (int n = 1; n < 300; n += 7) {
    for (auto& v : a) v = uint8_t(rng());
    for (auto& v : b) v = uint8_t(rng());
    int l = int(rng() % 256);
    BlendRow24(out.data(), a.data(), b.data(), n, l);
    for (int i = 0; i < 3 * n; ++i)
      if (out[i] != uint8_t((a[i] * (l + 1) + b[i] * (256 - l)) >> 8)) return false;
    std::vector<uint8_t> in_place = a;
    BlendRow24(in_place.data(), in_place.data(), b.data(), n, l);
    if (!std::equal(in_place.begin(), in_place.begin() + 3 * n, out.begin())) return false;
  }
  return true;
}

}  // namespace
}  // namespace sorvin

int main(int argc, char** argv) {
  if (!sorvin::RowsMatchTheRule()) {
    std::fprintf(stderr, "blit_bench: the optimised rows differ from the rule\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sorvin::FreeAllPages();
  return 0;
}
