// The level blends from 24-bit and from paletted sources: plain byte loops that the compiler
// vectorises, built for the baseline instruction set and for AVX2 (whose paletted rows gather
// whole table pixels), chosen once, at the first row.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "graphics/blit/blend_rows.h"
#include "graphics/blit/lerp_bytes.h"
#include "graphics/blit/level_blend_paths.h"

#define SORVIN_INLINE inline __attribute__((always_inline))

namespace sorvin {
namespace {

// out = ((a * keep) >> 8) + t: the destination's share plus the table pixel's. The two terms
// sum to at most 255, so the byte add never wraps.
SORVIN_INLINE void AddShareSeparate(uint8_t* __restrict out, const uint8_t* __restrict a,
                                    const uint8_t* __restrict t, size_t n, uint16_t keep) {
  for (size_t i = 0; i < n; ++i)
    out[i] = static_cast<uint8_t>((static_cast<uint16_t>(a[i] * keep) >> 8) + t[i]);
}

SORVIN_INLINE void AddShareInPlace(uint8_t* __restrict out, const uint8_t* __restrict t, size_t n,
                                   uint16_t keep) {
  for (size_t i = 0; i < n; ++i)
    out[i] = static_cast<uint8_t>((static_cast<uint16_t>(out[i] * keep) >> 8) + t[i]);
}

// Indices become table pixels a run at a time (four bytes stored, three kept), then the run is
// one vector loop over its bytes.
SORVIN_INLINE void PalettedRows(uint8_t* out, const uint8_t* a, const uint8_t* b, const TPalettedBlend& p,
                                int count) {
  constexpr int kRun = 256;
  alignas(32) uint8_t pixels[3 * kRun + 1];
  for (int i = 0; i < count; i += kRun) {
    const int n = std::min(kRun, count - i);
    for (int k = 0; k < n; ++k) std::memcpy(pixels + 3 * k, p.pixels[b[i + k]], 4);
    const size_t bytes = 3 * static_cast<size_t>(n);
    if (out == a) {
      AddShareInPlace(out + 3 * i, pixels, bytes, p.keep);
    } else {
      AddShareSeparate(out + 3 * i, a + 3 * i, pixels, bytes, p.keep);
    }
  }
}

struct TLevelRows {
  void (*blend24)(uint8_t*, const uint8_t*, const uint8_t*, size_t, uint16_t, uint16_t);
  void (*paletted)(uint8_t*, const uint8_t*, const uint8_t*, const TPalettedBlend&, int);
};

void Blend24Plain(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t n, uint16_t wa, uint16_t wb) {
  LerpBytes(out, a, b, n, wa, wb);
}
void PalettedPlain(uint8_t* out, const uint8_t* a, const uint8_t* b, const TPalettedBlend& p, int count) {
  PalettedRows(out, a, b, p, count);
}
constexpr TLevelRows kPlainRows{Blend24Plain, PalettedPlain};

#if defined(__SSE2__)
__attribute__((target("avx2"))) void Blend24Avx2(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t n,
                                                 uint16_t wa, uint16_t wb) {
  LerpBytes(out, a, b, n, wa, wb);
}
__attribute__((target("avx2"))) void PalettedAvx2(uint8_t* out, const uint8_t* a, const uint8_t* b,
                                                  const TPalettedBlend& p, int count) {
  const int done = PalettedStepsAvx2(out, a, b, p, count);
  PalettedRows(out + 3 * done, a + 3 * done, b + done, p, count - done);
}
constexpr TLevelRows kAvx2Rows{Blend24Avx2, PalettedAvx2};
#endif

const TLevelRows* RowsFor(TSimdPath path) {
#if defined(__SSE2__)
  if (path == TSimdPath::kAvx2 && SimdPathRuns(path)) return &kAvx2Rows;
#endif
  return &kPlainRows;
}

std::atomic<const TLevelRows*> g_rows{nullptr};  // null until the first row chooses

const TLevelRows& Rows() {
  const TLevelRows* rows = g_rows.load(std::memory_order_relaxed);
  if (rows) return *rows;
  rows = RowsFor(TSimdPath::kAvx2);
  g_rows.store(rows, std::memory_order_relaxed);
  return *rows;
}

}  // namespace

void SetLevelBlendPath(TSimdPath path) { g_rows.store(RowsFor(path), std::memory_order_relaxed); }

void BlendRow24(uint8_t* out, const uint8_t* a, const uint8_t* b, int count, int level) {
  if (count <= 0) return;
  const int l = ClampLevel(level);
  Rows().blend24(out, a, b, static_cast<size_t>(count) * 3, static_cast<uint16_t>(l + 1),
                 static_cast<uint16_t>(256 - l));
}

void PreparePalettedBlend(TPalettedBlend* p, const TRgbQuad* palette, int level) {
  const unsigned l = static_cast<unsigned>(ClampLevel(level));
  p->keep = static_cast<uint16_t>(l + 1);
  for (int i = 0; i < 256; ++i) {
    const TRgbQuad& q = palette[i];
    p->pixels[i][0] = static_cast<uint8_t>((q.blue * (256 - l)) >> 8);
    p->pixels[i][1] = static_cast<uint8_t>((q.green * (256 - l)) >> 8);
    p->pixels[i][2] = static_cast<uint8_t>((q.red * (256 - l)) >> 8);
    p->pixels[i][3] = 0;
  }
}

void BlendRowPrepared(uint8_t* out, const uint8_t* a, const uint8_t* b, const TPalettedBlend& p, int count) {
  if (count > 0) Rows().paletted(out, a, b, p, count);
}

void BlendRowPaletted(uint8_t* out, const uint8_t* a, const uint8_t* b, const TRgbQuad* palette, int count,
                      int level) {
  if (count <= 0) return;
  TPalettedBlend p;
  PreparePalettedBlend(&p, palette, level);
  BlendRowPrepared(out, a, b, p, count);
}

}  // namespace sorvin
