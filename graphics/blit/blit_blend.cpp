// Level, mask and additive blends onto 24-bit pages, and painting through coverage.
#include <algorithm>

#include "graphics/blit/blend_rows.h"
#include "graphics/blit/blitters.h"
#include "graphics/blit/row_pairs.h"
#include "graphics/pages/page_store.h"

namespace sorvin {
namespace {

// dm = (dm * (m + 1)) >> 8 over the destination's mask page, m from `mask` at s.
void MultiplyDestinationMask(const TPage* mask, const TPageRect& s, const TPage* dst, const TPageRect& d) {
  TPage* dst_mask = GetMaskPage(dst);
  // A destination without a mask page needs no update. The rectangles are tested again because the
  // mask page is a different page from the one already checked.
  if (!dst_mask || !CopyRectsInside(mask, s, dst_mask, d)) return;
  ForEachRowPair(mask, s, dst_mask, d, true,
                 [&](int, uint8_t* to, const uint8_t* from) { MultiplyMaskRow(to, from, s.w); });
}

}  // namespace

// Draws onto 24-bit pages only, and a rectangle that fails the check drops the whole copy; nothing
// is clipped here.
void BlendCopy(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d, int level) {
  if (dst->is8 || !CopyRectsInside(src, s, dst, d)) return;
  const int l = ClampLevel(level);
  if (src->is8) {
    TPalettedBlend prepared;
    PreparePalettedBlend(&prepared, src->palette, l);
    ForEachRowPair(src, s, dst, d, false, [&](int, uint8_t* to, const uint8_t* from) {
      BlendRowPrepared(to, to, from, prepared, s.w);
    });
  } else {
    ForEachRowPair(src, s, dst, d, true,
                   [&](int, uint8_t* to, const uint8_t* from) { BlendRow24(to, to, from, s.w, l); });
  }
}

namespace {
// The mask is read at the source's coordinates, so it must cover the source rectangle; the callers
// see to that.
void BlendThroughMask(const TPage* src, const TPage* mask, const TPageRect& s, TPage* dst, const TPageRect& d,
                      int level) {
  // At 255 each pixel would be kept, so the colour pass is skipped, but the destination's mask is
  // still multiplied below.
  if (level < 255) {
    const int l = ClampLevel(level);
    ForEachRowPair(src, s, dst, d, true, [&](int r, uint8_t* to, const uint8_t* from) {
      const uint8_t* m = mask->Row(s.y + r) + s.x;
      if (src->is8) {
        BlendRowMaskedPaletted(to, from, src->palette, s.w, m, l);
      } else {
        BlendRowMasked24(to, from, s.w, m, l);
      }
    });
  }
  // This comes after the colours: if mask is also the destination's mask page, multiplying first
  // would change the values the blend reads.
  MultiplyDestinationMask(mask, s, dst, d);
}
}  // namespace

void MaskedBlendCopy(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d, int level) {
  if (dst->is8 || !CopyRectsInside(src, s, dst, d)) return;
  if (const TPage* mask = GetMaskPage(src)) {
    BlendThroughMask(src, mask, s, dst, d, level);
  } else {
    // Without a source mask the level alone decides, and the destination's mask stays as it was.
    BlendCopy(src, s, dst, d, level);
  }
}

bool MaskedBlendCopyThrough(const TPage* src, const TPage* mask, const TPageRect& s, TPage* dst,
                            const TPageRect& d, int level) {
  // Equal sizes mean that a rectangle inside the source is inside the mask too, which
  // BlendThroughMask relies on.
  if (!mask || !mask->is8 || mask->width != src->width || mask->height != src->height || mask == src)
    return false;
  if (!dst->is8 && CopyRectsInside(src, s, dst, d)) BlendThroughMask(src, mask, s, dst, d, level);
  // True says that the mask was usable, even when the depth or rectangle check stopped the
  // drawing.
  return true;
}

void AddCopy(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d, int level) {
  if (src->is8 || dst->is8 || !CopyRectsInside(src, s, dst, d)) return;
  // Level 0 adds the most and 255 adds nothing. Level 55 gives k = 200, so a source byte of 100
  // adds 20000 >> 8 = 78.
  const int k = std::clamp(255 - level, 0, 255);
  if (k == 0) return;
  const size_t bytes = static_cast<size_t>(s.w) * 3;
  ForEachRowPair(src, s, dst, d, true,
                 [&](int, uint8_t* to, const uint8_t* from) { AddRow(to, from, bytes, k); });
}

void FillThroughMask(const TPage* coverage, const TPageRect& s, TPage* dst, const TPageRect& d,
                     uint32_t colour) {
  if (!coverage->is8 || dst->is8 || !CopyRectsInside(coverage, s, dst, d)) return;
  // Coverage is 8-bit and the destination 24-bit, so they are different pages and the rows can go
  // from top to bottom.
  for (int r = 0; r < s.h; ++r) {
    FillRowThroughMask(dst->Row(d.y + r) + 3 * static_cast<size_t>(d.x), coverage->Row(s.y + r) + s.x, s.w,
                       colour);
  }
  // Low coverage paints, and it also lowers the destination's mask, so painted places become
  // covering there as well.
  MultiplyDestinationMask(coverage, s, dst, d);
}

}  // namespace sorvin
