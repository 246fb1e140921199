/*
 * Sizes the page a glyph is drawn into and reads output rows from it, either filtered down by four
 * or copied as they are.
 */
#include "graphics/text/glyph_page.h"

namespace sorvin {

void TGlyphPage::Resize(int32_t w, int32_t h) {
  // A negative size becomes an empty page, which reads as paper everywhere.
  width = w > 0 ? w : 0;
  height = h > 0 ? h : 0;
  bits.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 255);
}

void FilterGlyphRow(const TGlyphPage& g, int64_t x0, int32_t r, int32_t n, uint8_t* out) {
  const int64_t y0 = int64_t{r} * 4;
  // Decided once for the whole row: blocks fully on the page are read directly, while a row
  // touching an edge goes through At, which supplies paper.
  const bool inside = x0 >= 0 && x0 + int64_t{n} * 4 <= g.width && y0 >= 0 && y0 + 4 <= g.height;
  for (int32_t k = 0; k < n; ++k) {
    const int64_t bx = x0 + int64_t{k} * 4;
    uint32_t sum = 0;
    if (inside) {
      const uint8_t* p = g.bits.data() + y0 * g.width + bx;
      for (int dy = 0; dy < 4; ++dy, p += g.width) sum += p[0] + p[1] + p[2] + p[3];
      p = g.bits.data() + (y0 + 1) * g.width + bx;
      sum += p[1] + p[2] + p[g.width + 1] + p[g.width + 2];
    } else {
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx) sum += g.At(bx + dx, y0 + dy);
      sum += g.At(bx + 1, y0 + 1) + g.At(bx + 2, y0 + 1) + g.At(bx + 1, y0 + 2) + g.At(bx + 2, y0 + 2);
    }
    // All paper gives 5100 / 20 = 255. One ink sample at a corner gives 4845 / 20 = 242, and one
    // in the centre, counted twice, gives 4590 / 20 = 229.
    out[k] = static_cast<uint8_t>(sum / 20);
  }
}

void CopyGlyphRow(const TGlyphPage& g, int64_t x0, int32_t r, int32_t n, uint8_t* out) {
  for (int32_t k = 0; k < n; ++k) out[k] = g.At(x0 + k, r);
}

}  // namespace sorvin
