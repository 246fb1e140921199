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

using PageOp = void (*)(const Pages&, Size);

// Bytes touched per pixel: the copies read and write 3, blends read two and write one, the
// masked blend also reads the mask; a fill only writes, so memcpy of its bytes is its reference.
struct TOpCase {
  const char* name;
  size_t touched_per_pixel;
  PageOp op;
};

const TOpCase kOps[] = {
    {"Copy", 6, [](const Pages& p, Size s) { CopyPageRect(p.src24, {0, 0, s.w, s.h}, p.dst24, {0, 0, s.w, s.h}); }},
    {"Fill", 6,
     [](const Pages& p, Size s) {
       TPageRect r{0, 0, s.w, s.h};
       FillPageRect(p.dst24, &r, 0x123456);
     }},
    {"Blend", 9,
     [](const Pages& p, Size s) { BlendCopy(p.src24, {0, 0, s.w, s.h}, p.dst24, {0, 0, s.w, s.h}, 100); }},
    {"MaskedBlend", 10,
     [](const Pages& p, Size s) { MaskedBlendCopy(p.src24, {0, 0, s.w, s.h}, p.dst24, {0, 0, s.w, s.h}, 0); }},
    {"AddCopy", 9,
     [](const Pages& p, Size s) { AddCopy(p.src24, {0, 0, s.w, s.h}, p.dst24, {0, 0, s.w, s.h}, 128); }},
    // Scale 1.25 about the centre writes the whole destination from 0.8 of the source.
    {"BilinearScale", 6,
     [](const Pages& p, Size s) {
       HQGrpModifyCopy(p.src24, {0, 0, s.w, s.h}, p.dst24, {0, 0, s.w, s.h}, 1.25, 1.25);
     }},
};

void RunOp(benchmark::State& state, const TOpCase* c) {
  Size s = kSizes[state.range(0)];
  Pages p = MakePages(s);
  Measure(state, c->touched_per_pixel * size_t(s.w) * s.h, [&] { c->op(p, s); });
}

void RegisterOps() {
  for (const TOpCase& c : kOps) {
    benchmark::RegisterBenchmark(c.name, RunOp, &c)->DenseRange(0, 2)->ArgName("size")->UseRealTime();
  }
}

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
  sorvin::RegisterOps();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sorvin::FreeAllPages();
  return 0;
}
