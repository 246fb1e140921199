// Plain copies and swaps between pages of the same or compatible depths.
#include <cstring>
#include <vector>

#include "graphics/blit/blitters.h"
#include "graphics/blit/row_pairs.h"

namespace sorvin {
namespace {

void CopySameDepth(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d) {
  const size_t bytes = static_cast<size_t>(s.w) * src->BytesPerPixel();
  // Whole unpadded rows are one block: a single move, overlap-safe like the row walk.
  if (s.x == 0 && d.x == 0 && bytes == size_t(src->stride) && bytes == size_t(dst->stride)) {
    std::memmove(dst->Row(d.y), src->Row(s.y), bytes * s.h);
    return;
  }
  // Source and destination may share a row, so each row is moved with memmove.
  ForEachRowPair(src, s, dst, d, false,
                 [&](int, uint8_t* to, const uint8_t* from) { std::memmove(to, from, bytes); });
}

// The restrict promise holds because an 8-bit and a 24-bit row belong to different pages.
void ExpandPalettedRow(uint8_t* __restrict to, const uint8_t* __restrict from, const TRgbQuad* palette,
                       int n) {
  for (int i = 0; i < n; ++i) {
    const TRgbQuad& p = palette[from[i]];
    to[3 * i] = p.blue;
    to[3 * i + 1] = p.green;
    to[3 * i + 2] = p.red;
  }
}

}  // namespace

// Equal depths are copied as bytes and 8-bit sources are expanded through their palette. A 24-bit
// source leaves an 8-bit destination unchanged.
void CopyPageRect(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d) {
  if (!CopyRectsInside(src, s, dst, d)) return;
  if (src->is8 == dst->is8) {
    CopySameDepth(src, s, dst, d);
  } else if (src->is8) {
    for (int r = 0; r < s.h; ++r) {
      ExpandPalettedRow(dst->Row(d.y + r) + 3 * static_cast<size_t>(d.x), src->Row(s.y + r) + s.x,
                        src->palette, s.w);
    }
  }
}

void CopyPageRect24(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d) {
  if (src->is8 || dst->is8 || !CopyRectsInside(src, s, dst, d)) return;
  CopySameDepth(src, s, dst, d);
}

// Both pages must have the same depth. For 8-bit pages the indices change places and the palettes
// stay where they are.
void SwapPageRect(TPage* a, const TPageRect& ra, TPage* b, const TPageRect& rb) {
  if (a->is8 != b->is8 || !CopyRectsInside(a, ra, b, rb)) return;
  const size_t bytes = static_cast<size_t>(ra.w) * a->BytesPerPixel();
  // One row of scratch space, reused for each pair.
  std::vector<uint8_t> temp(bytes);
  ForEachRowPair(a, ra, b, rb, false, [&](int, uint8_t* brow, const uint8_t* arow_const) {
    uint8_t* arow = const_cast<uint8_t*>(arow_const);  // both pages are writable here
    // The row of b has to be saved before a's row overwrites it. The buffer is separate memory, so
    // memcpy will do here, while the two page rows may overlap.
    std::memcpy(temp.data(), brow, bytes);
    std::memmove(brow, arow, bytes);
    std::memmove(arow, temp.data(), bytes);
  });
}

}  // namespace sorvin
