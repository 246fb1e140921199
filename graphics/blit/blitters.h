// Fills, copies and blends between pages. Apart from the two fills, callers pass rectangles
// they have already clipped (ClipCopyRects; only the source's w and h count) and mark the
// change themselves. A rectangle outside its page, or a pair of depths an operation does not
// take, draws nothing. Main thread only.
#pragma once

#include <cstdint>

#include "graphics/pages/page.h"

namespace sorvin {

// Clip r in place; nothing left: nothing happens. Then MarkDirtyRect(page, r).
void FillPageRect(TPage* page, TPageRect* r, uint32_t colour);
// keep weight b (clamped to 1..256): dst = (dst * b + C * (257 - b)) >> 8.
void BlendFillPageRect(TPage* page, TPageRect* r, uint32_t colour, int keep_weight);

// 8->8, 24->24, 8->24 (through the palette); 24->8 does nothing. Overlap inside a page is safe.
void CopyPageRect(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d);
void CopyPageRect24(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d);
// Equal depths only.
void SwapPageRect(TPage* a, const TPageRect& ra, TPage* b, const TPageRect& rb);

// 24->24 and 8->24; level clamped to 0..255.
void BlendCopy(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d, int level);
// Through the source's mask page (a source without one falls back to BlendCopy); the
// destination's mask page, if any, is multiplied by the source mask whatever the level.
void MaskedBlendCopy(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d, int level);
// As MaskedBlendCopy through a mask lent for this one copy, so that a shared picture is never
// changed. False, drawing nothing, unless the mask is an 8-bit page of the source's size.
bool MaskedBlendCopyThrough(const TPage* src, const TPage* mask, const TPageRect& s, TPage* dst,
                            const TPageRect& d, int level);
// 24->24: dst = min(255, dst + ((src * k) >> 8)), k = 255 - level clamped to 0..255.
void AddCopy(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d, int level);
// An 8-bit coverage page paints the colour onto a 24-bit page; updates its mask page.
void FillThroughMask(const TPage* coverage, const TPageRect& s, TPage* dst, const TPageRect& d,
                     uint32_t colour);

// Per-byte tones of a 24-bit rectangle (an 8-bit page is left alone): each byte times its
// colour byte + 1, over 256; and 255 minus each byte.
void MultiplyPageRect(TPage* page, const TPageRect& r, uint32_t colour);
void InvertPageRect(TPage* page, const TPageRect& r);
// The sepia tone between two colours by each pixel's brightness; keep 0 gives the tone alone,
// keep 1..256 blends it: (keep * old + tone * (257 - keep)) / 256. An 8-bit page changes its
// whole palette instead (the rectangle is not used).
void SepiaPageRect(TPage* page, const TPageRect& r, uint32_t dark, uint32_t light, int keep);

// 8->8 plane products.
void MulCopy8(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d);
void RevMulCopy8(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d);
// dst = table[src] over the common width and height from (0, 0).
void MapPage8ThroughTable(const TPage* src, TPage* dst, const uint8_t table[256]);
// A new unkept 8-bit page of the page's size holding the mapped pixels; null for a 24-bit page.
TPage* MakeMappedPage8(const TPage* page, const uint8_t table[256]);

}  // namespace sorvin
