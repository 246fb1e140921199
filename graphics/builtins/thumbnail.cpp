/*
 * Shrinks a page rectangle to packed three-byte pixels, and draws such a picture into a page by
 * way of a temporary page, so that the ordinary clipped page copy does the work. Both directions
 * rely on the same layout: row 0 first, w * 3 bytes to a row, no padding.
 */
#include "graphics/builtins/thumbnail.h"

#include <cstring>

#include "graphics/blit/blitters.h"
#include "graphics/pages/dirty_sink.h"
#include "graphics/pages/page_clip.h"
#include "graphics/pages/page_store.h"

namespace sorvin {

std::string ReduceToThumbnail(const TPage& page, const TPageRect& source, int32_t w, int32_t h) {
  std::string out(size_t(w) * size_t(h) * 3, '\0');
  const int64_t W = source.w, H = source.h, cw = W / w, ch = H / h;
  // Paired with dy, the four samples fall in different rows and columns: a 10 x 10 cell is read at
  // (2,2), (8,4), (4,6) and (6,8). A source narrower than w makes cw 0, and the samples then share
  // one column.
  const int64_t dx[4] = {cw / 5, 4 * cw / 5, 2 * cw / 5, 3 * cw / 5};
  const int64_t dy[4] = {ch / 5, 2 * ch / 5, 3 * ch / 5, 4 * ch / 5};
  for (int32_t i = 0; i < h; ++i) {
    const int64_t y0 = source.y + i * H / h;
    for (int32_t j = 0; j < w; ++j) {
      const int64_t x0 = source.x + j * W / w;
      int sum[3] = {0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        const uint8_t* p = page.Row(static_cast<int32_t>(y0 + dy[k])) + 3 * (x0 + dx[k]);
        for (int b = 0; b < 3; ++b) sum[b] += p[b];
      }
      char* o = &out[(size_t(i) * size_t(w) + size_t(j)) * 3];
      for (int b = 0; b < 3; ++b) o[b] = static_cast<char>(sum[b] / 4);
    }
  }
  return out;
}

bool DrawThumbnail(TPage* page, int32_t x, int32_t y, int32_t w, int32_t h, const std::string& pixels) {
  if (w <= 0 || h <= 0 || pixels.size() < size_t(w) * size_t(h) * 3) return false;
  TPage* picture = CreatePage24Raw(w, h, false);
  if (!picture) return false;
  // Row by row, since a page row may be longer than w * 3 bytes.
  for (int32_t r = 0; r < h; ++r)
    std::memcpy(picture->Row(r), pixels.data() + size_t(r) * size_t(w) * 3, size_t(w) * 3);
  TPageRect s{0, 0, w, h}, d{x, y, 0, 0};
  const bool drawn = ClipCopyRects(picture, &s, page, &d) == 0;
  if (drawn) {
    CopyPageRect(picture, s, page, d);
    MarkDirtyRect(page, d);
  }
  FreePage(picture, true);
  return drawn;
}

}  // namespace sorvin
