// Colour fills of page rectangles; the only blitters that clip and mark by themselves.
#include <cstring>

#include "graphics/blit/blit_internal.h"
#include "graphics/blit/blitters.h"
#include "graphics/pages/dirty_sink.h"
#include "graphics/pages/page_clip.h"

namespace sorvin {

void FillRectUnmarked(TPage* page, const TPageRect& r, uint32_t colour) {
  // An empty height must return here, because the first row is written without looking at r.h.
  if (!RectInsidePage(page, r) || r.w == 0 || r.h == 0) return;
  const size_t bytes = static_cast<size_t>(r.w) * page->BytesPerPixel();
  uint8_t* first = page->Row(r.y) + static_cast<size_t>(r.x) * page->BytesPerPixel();
  if (page->is8) {
    // On an 8-bit page only the low byte of the colour counts, as the palette index.
    std::memset(first, static_cast<uint8_t>(colour), bytes);
  } else {
    const uint8_t c[3] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                          static_cast<uint8_t>(colour)};
    for (size_t i = 0; i < bytes; ++i) first[i] = c[i % 3];
  }
  // The first row is the pattern for the others.
  for (int y = 1; y < r.h; ++y) std::memcpy(first + static_cast<size_t>(y) * page->stride, first, bytes);
}

// r is clipped in place, so the caller gets back the area that was filled. Nothing is drawn or
// marked when no part is left.
void FillPageRect(TPage* page, TPageRect* r, uint32_t colour) {
  if (ClipRectToPage(page, r)) return;
  FillRectUnmarked(page, *r, colour);
  MarkDirtyRect(page, *r);
}

void BlendFillPageRect(TPage* page, TPageRect* r, uint32_t colour, int keep_weight) {
  if (ClipRectToPage(page, r)) return;
  // The weight is one more than a level would be, 1 to 256. At 1 a 24-bit pixel becomes the colour
  // exactly, and at 256 it is unchanged.
  const uint32_t b = static_cast<uint32_t>(keep_weight < 1 ? 1 : keep_weight > 256 ? 256 : keep_weight);
  for (int y = 0; y < r->h; ++y) {
    uint8_t* row = page->Row(r->y + y) + static_cast<size_t>(r->x) * page->BytesPerPixel();
    if (page->is8) {
      // Scripts pass an index, but the whole colour takes part; unsigned keeps it defined.
      const uint32_t add = colour * (257 - b);
      for (int x = 0; x < r->w; ++x) row[x] = static_cast<uint8_t>((row[x] * b + add) >> 8);
    } else {
      // The colour's share is the same for each pixel, so it is multiplied out ahead of the loop.
      // With weight 129, a byte of 100 and a colour byte of 200 give (12900 + 25600) >> 8 = 150.
      const uint32_t add[3] = {((colour >> 16) & 255) * (257 - b), ((colour >> 8) & 255) * (257 - b),
                               (colour & 255) * (257 - b)};
      for (int x = 0; x < r->w * 3; x += 3) {
        for (int k = 0; k < 3; ++k) row[x + k] = static_cast<uint8_t>((row[x + k] * b + add[k]) >> 8);
      }
    }
  }
  // Marking uses the clipped rectangle, after the last row is written.
  MarkDirtyRect(page, *r);
}

}  // namespace sorvin
