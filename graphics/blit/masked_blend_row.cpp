// The masked blend rows: a = m + L + 1 per pixel; a >= 255 keeps, a <= 2 copies, otherwise
// each byte becomes (src * (257 - a) + dst * a) >> 8. Vector steps do whole groups of pixels
// on the best instruction set the processor has; the plain loop finishes each row.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "graphics/blit/blend_rows.h"
#include "graphics/blit/level_blend_paths.h"
#include "graphics/blit/masked_blend_paths.h"

namespace sorvin {
namespace {

// Keep and copy fold into the blend with the destination weight 256 or 1: the source weight
// 257 - w is then 1 or 256, whose product cannot reach the shifted-out byte. One rule for all
// three cases gives the same bytes and needs no branch.
inline unsigned DestinationWeight(unsigned a) { return a >= 255 ? 256 : a <= 2 ? 1 : a; }

void MaskedPlain(uint8_t* __restrict dst, const uint8_t* __restrict src, int count,
                 const uint8_t* __restrict mask, unsigned l) {
  for (int i = 0; i < count; ++i) {
    const unsigned wd = DestinationWeight(mask[i] + l + 1), ws = 257 - wd;
    for (int k = 0; k < 3; ++k) {
      dst[3 * i + k] = static_cast<uint8_t>((src[3 * i + k] * ws + dst[3 * i + k] * wd) >> 8);
    }
  }
}

using TSteps = int (*)(uint8_t*, const uint8_t*, int, const uint8_t*, unsigned);

int NoSteps(uint8_t*, const uint8_t*, int, const uint8_t*, unsigned) { return 0; }

TSteps StepsOf(TMaskedPath path) {
  switch (path) {
#if defined(__SSE2__)
    case TMaskedPath::kSse2:
      return MaskedStepsSse2;
    case TMaskedPath::kSsse3:
      return MaskedStepsSsse3;
    case TMaskedPath::kAvx2:
      return MaskedStepsAvx2;
#endif
    default:
      return NoSteps;
  }
}

using TPalettedSteps = int (*)(uint8_t*, const uint8_t*, const TRgbQuad*, int, const uint8_t*, unsigned);

int NoPalettedSteps(uint8_t*, const uint8_t*, const TRgbQuad*, int, const uint8_t*, unsigned) { return 0; }

// Only the AVX2 path looks palette indices up in registers; the others expand runs to memory.
TPalettedSteps PalettedStepsOf(TMaskedPath path) {
#if defined(__SSE2__)
  if (path == TMaskedPath::kAvx2) return MaskedPalettedStepsAvx2;
#endif
  return NoPalettedSteps;
}

int ChooseSteps(uint8_t* dst, const uint8_t* src, int count, const uint8_t* mask, unsigned l);
int ChoosePalettedSteps(uint8_t* dst, const uint8_t* src, const TRgbQuad* palette, int count,
                        const uint8_t* mask, unsigned l);

// Start at the choosers, which put the best path in their place at the first row.
std::atomic<TSteps> g_steps{ChooseSteps};
std::atomic<TPalettedSteps> g_paletted_steps{ChoosePalettedSteps};

void UsePath(TMaskedPath path) {
  g_steps.store(StepsOf(path), std::memory_order_relaxed);
  g_paletted_steps.store(PalettedStepsOf(path), std::memory_order_relaxed);
}

int ChooseSteps(uint8_t* dst, const uint8_t* src, int count, const uint8_t* mask, unsigned l) {
  UsePath(AvailableMaskedPaths().back());
  return g_steps.load(std::memory_order_relaxed)(dst, src, count, mask, l);
}

int ChoosePalettedSteps(uint8_t* dst, const uint8_t* src, const TRgbQuad* palette, int count,
                        const uint8_t* mask, unsigned l) {
  UsePath(AvailableMaskedPaths().back());
  return g_paletted_steps.load(std::memory_order_relaxed)(dst, src, palette, count, mask, l);
}

void BlendMasked(uint8_t* dst, const uint8_t* src, int count, const uint8_t* mask, unsigned l) {
  const int done = g_steps.load(std::memory_order_relaxed)(dst, src, count, mask, l);
  MaskedPlain(dst + 3 * done, src + 3 * done, count - done, mask + done, l);
}

// Whether every pixel of the run keeps the destination; a minimum the compiler vectorises.
bool AllKept(const uint8_t* mask, int count, unsigned l) {
  uint8_t lowest = 255;
  for (int i = 0; i < count; ++i) lowest = std::min(lowest, mask[i]);
  return lowest + l + 1 >= 255;
}

}  // namespace

std::vector<TMaskedPath> AvailableMaskedPaths() {
  std::vector<TMaskedPath> paths;
  for (TMaskedPath p : {TMaskedPath::kPlain, TMaskedPath::kSse2, TMaskedPath::kSsse3, TMaskedPath::kAvx2}) {
    if (SimdPathRuns(p)) paths.push_back(p);
  }
  return paths;
}

bool ForceMaskedPath(TMaskedPath path) {
  if (!SimdPathRuns(path)) return false;
  UsePath(path);
  SetLevelBlendPath(path);
  return true;
}

void BlendRowMasked24(uint8_t* __restrict dst, const uint8_t* __restrict src, int count,
                      const uint8_t* __restrict mask, int level) {
  if (level >= 255 || count <= 0) return;
  BlendMasked(dst, src, count, mask, static_cast<unsigned>(ClampLevel(level)));
}

// The source pixels through the palette are a 24-bit row: the AVX2 steps look them up in
// registers; the rest of the row is expanded a run at a time and blended by the 24-bit steps,
// which gives the same bytes as blending each palette colour.
void BlendRowMaskedPaletted(uint8_t* dst, const uint8_t* src, const TRgbQuad* palette, int count,
                            const uint8_t* mask, int level) {
  if (level >= 255 || count <= 0) return;
  const unsigned l = static_cast<unsigned>(ClampLevel(level));
  constexpr int kRun = 128;
  uint8_t colours[3 * kRun + 1];  // each colour is stored as four bytes, the fourth overwritten next
  const int done = g_paletted_steps.load(std::memory_order_relaxed)(dst, src, palette, count, mask, l);
  for (int i = done; i < count; i += kRun) {
    const int n = std::min(kRun, count - i);
    if (AllKept(mask + i, n, l)) continue;
    for (int k = 0; k < n; ++k) std::memcpy(colours + 3 * k, &palette[src[i + k]], 4);
    BlendMasked(dst + 3 * i, colours, n, mask + i, l);
  }
}

}  // namespace sorvin
