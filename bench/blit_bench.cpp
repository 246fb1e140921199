// Blitter throughput as a fraction of memcpy over the same bytes, measured in the same run.
// Each benchmark reports "x_memcpy": memcpy's time for the same traffic over its own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_measure.h"
#include "graphics/blit/blend_rows.h"
#include "graphics/blit/blitters.h"
#include "graphics/blit/masked_blend_paths.h"
#include "graphics/pages/page_store.h"
#include "graphics/scale/copy_workers.h"
#include "graphics/scale/scaled_copy.h"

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

// Runs op against memcpy of half the bytes the operation touches (each memcpy byte is one read
// and one write), both timed per call and each side's fastest call kept; "x_memcpy" is memcpy's
// time over the operation's, so 1 means the operation runs at memory speed.
template <class Op>
void Measure(benchmark::State& state, size_t touched, Op op) {
  std::vector<uint8_t> from(touched / 2, 1), to(touched / 2);
  bench::MeasureAgainst(state, "x_memcpy", op, [&] {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
  });
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * touched);
  state.SetLabel("vs memcpy of the same traffic");
}

struct Pages {
  TPage* src24;
  TPage* dst24;
  TPage* cov8;
  TPage* dst_mask;
  TPage* src8;
};

Pages MakePages(Size s) {
  FreeAllPages();
  Pages p{CreatePage24(s.w, s.h, false), CreatePage24(s.w, s.h, false), CreatePage8(s.w, s.h, false),
          CreatePage8(s.w, s.h, false), CreatePage8(s.w, s.h, false)};
  Randomise(p.src24, 1), Randomise(p.dst24, 2), Randomise(p.cov8, 3), Randomise(p.dst_mask, 4);
  Randomise(p.src8, 5);
  AttachMaskPage(p.src24, p.cov8, false);
  AttachMaskPage(p.src8, p.cov8, false);
  return p;
}

using PageOp = void (*)(const Pages&, Size);

// Bytes touched per pixel: the copies read and write 3, blends read two and write one, the
// masked blend also reads the mask (from an 8-bit source it reads one byte where a 24-bit reads 3); a fill
// only writes, so memcpy of its bytes is its reference.
struct TOpCase {
  const char* name;
  size_t touched_per_pixel;
  PageOp op;
};

const TOpCase kOps[] = {
    {"Copy", 6,
     [](const Pages& p, Size s) {
       CopyPageRect(p.src24, {0, 0, s.w, s.h}, p.dst24, {0, 0, s.w, s.h});
     }},
    {"Fill", 6,
     [](const Pages& p, Size s) {
       TPageRect r{0, 0, s.w, s.h};
       FillPageRect(p.dst24, &r, 0x123456);
     }},
    {"Blend", 9,
     [](const Pages& p, Size s) {
       BlendCopy(p.src24, {0, 0, s.w, s.h}, p.dst24, {0, 0, s.w, s.h}, 100);
     }},
    {"Blend8", 7,
     [](const Pages& p, Size s) {
       BlendCopy(p.src8, {0, 0, s.w, s.h}, p.dst24, {0, 0, s.w, s.h}, 100);
     }},
    {"MaskedBlend", 10,
     [](const Pages& p, Size s) {
       MaskedBlendCopy(p.src24, {0, 0, s.w, s.h}, p.dst24, {0, 0, s.w, s.h}, 0);
     }},
    {"MaskedBlend8", 8,
     [](const Pages& p, Size s) {
       MaskedBlendCopy(p.src8, {0, 0, s.w, s.h}, p.dst24, {0, 0, s.w, s.h}, 0);
     }},
    {"AddCopy", 9,
     [](const Pages& p, Size s) {
       AddCopy(p.src24, {0, 0, s.w, s.h}, p.dst24, {0, 0, s.w, s.h}, 128);
     }},
    // The tones of the box built-ins read and write each byte in place.
    {"Multiply", 6,
     [](const Pages& p, Size s) {
       MultiplyPageRect(p.dst24, {0, 0, s.w, s.h}, 0x80C0FF);
     }},
    {"Invert", 6,
     [](const Pages& p, Size s) {
       InvertPageRect(p.dst24, {0, 0, s.w, s.h});
     }},
    {"Sepia", 6,
     [](const Pages& p, Size s) {
       SepiaPageRect(p.dst24, {0, 0, s.w, s.h}, 0x102040, 0xF0D0A0, 0);
     }},
    {"SepiaBlend", 6,
     [](const Pages& p, Size s) {
       SepiaPageRect(p.dst24, {0, 0, s.w, s.h}, 0x102040, 0xF0D0A0, 129);
     }},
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

// The level and masked blends on each instruction-set path the processor has, on the 800x600
// page.
void RunOnPath(benchmark::State& state, const TOpCase* c, TMaskedPath path) {
  ForceMaskedPath(path);
  RunOp(state, c);
  ForceMaskedPath(AvailableMaskedPaths().back());
}

// The bilinear copy of the 800x600 page with its rows split over 1, 2 or 4 workers; s_per_px
// is wall time per destination pixel. One worker is the single-core figure.
void RunBilinearOnWorkers(benchmark::State& state) {
  const Size s = kSizes[1];
  Pages p = MakePages(s);
  SetCopyProcessorCountForTesting(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    HQGrpModifyCopy(p.src24, {0, 0, s.w, s.h}, p.dst24, {0, 0, s.w, s.h}, 1.25, 1.25);
    benchmark::ClobberMemory();
  }
  SetCopyProcessorCountForTesting(0);
  state.counters["s_per_px"] = benchmark::Counter(double(s.w) * s.h * state.iterations(),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RegisterOps() {
  for (const TOpCase& c : kOps) {
    benchmark::RegisterBenchmark(c.name, RunOp, &c)->DenseRange(0, 2)->ArgName("size")->UseRealTime();
  }
  benchmark::RegisterBenchmark("BilinearScale/size:1", RunBilinearOnWorkers)
      ->Arg(1)
      ->Arg(2)
      ->Arg(4)
      ->ArgName("workers")
      ->UseRealTime();
  for (const TOpCase& c : kOps) {
    if (std::strstr(c.name, "Blend") == nullptr) continue;
    for (TMaskedPath path : AvailableMaskedPaths()) {
      const std::string name = std::string(c.name) + "/" + SimdPathName(path);
      benchmark::RegisterBenchmark(name.c_str(), RunOnPath, &c, path)->Arg(1)->ArgName("size")->UseRealTime();
    }
  }
}

// The masked rule for destination byte d, source byte s and mask byte m.
int MaskedRule(int d, int s, int m, int l) {
  const int w = m + l + 1;
  return l >= 255 || w >= 255 ? d : w <= 2 ? s : (s * (257 - w) + d * w) >> 8;
}

// a as the destination, b as the source (its bytes also as palette indices, through a palette
// that is b's bytes), and a's bytes as a mask of n pixels; the masked rows on every path.
bool MaskedAndAddRowsMatch(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int n, int l) {
  std::vector<uint8_t> added = a;
  AddRow(added.data(), b.data(), 3 * size_t(n), l);
  TRgbQuad palette[256];
  for (size_t i = 0; i < 256; ++i) palette[i] = {b[3 * i], b[3 * i + 1], b[3 * i + 2], 0};
  for (TMaskedPath path : AvailableMaskedPaths()) {
    ForceMaskedPath(path);
    std::vector<uint8_t> masked = a, paletted = a;
    BlendRowMasked24(masked.data(), b.data(), n, a.data(), l);
    BlendRowMaskedPaletted(paletted.data(), b.data(), palette, n, a.data(), l);
    for (int i = 0; i < 3 * n; ++i) {
      const TRgbQuad& p = palette[b[i / 3]];
      const uint8_t colour[3] = {p.blue, p.green, p.red};
      if (masked[i] != MaskedRule(a[i], b[i], a[i / 3], l)) return false;
      if (paletted[i] != MaskedRule(a[i], colour[i % 3], a[i / 3], l)) return false;
    }
  }
  ForceMaskedPath(AvailableMaskedPaths().back());
  for (int i = 0; i < 3 * n; ++i) {
    if (added[i] != std::min(255, a[i] + ((b[i] * l) >> 8))) return false;
  }
  return true;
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
    if (!MaskedAndAddRowsMatch(a, b, n, l)) return false;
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
