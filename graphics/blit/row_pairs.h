// Internal to the blitters: walks the row pairs of a copy in an order that is safe when source
// and destination are one page.
#pragma once

#include <cstring>
#include <vector>

#include "graphics/pages/page.h"
#include "graphics/pages/page_clip.h"

namespace sorvin {

// True when both rectangles (the source's size) lie inside their pages.
inline bool CopyRectsInside(const TPage* src, const TPageRect& s, const TPage* dst, const TPageRect& d) {
  return RectInsidePage(src, s) && RectInsidePage(dst, TPageRect{d.x, d.y, s.w, s.h});
}

// Calls fn(r, dst_row, src_row) for the s.h rows. Same page and same y: top to bottom, and with
// copy_same_row the source row is first copied aside (an in-place blend would read pixels it
// has already written). Otherwise s.y > d.y goes top to bottom, else bottom to top; distinct
// pages never share pixels, so they always go top to bottom, the order the prefetcher follows.
template <class F>
void ForEachRowPair(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d, bool copy_same_row,
                    F fn) {
  const size_t src_bytes = static_cast<size_t>(s.w) * src->BytesPerPixel();
  auto src_row = [&](int r) { return src->Row(s.y + r) + static_cast<size_t>(s.x) * src->BytesPerPixel(); };
  auto dst_row = [&](int r) { return dst->Row(d.y + r) + static_cast<size_t>(d.x) * dst->BytesPerPixel(); };
  if (src == dst && s.y == d.y) {
    std::vector<uint8_t> temp(copy_same_row ? src_bytes : 0);
    for (int r = 0; r < s.h; ++r) {
      const uint8_t* from = src_row(r);
      if (copy_same_row) {
        std::memcpy(temp.data(), from, src_bytes);
        from = temp.data();
      }
      fn(r, dst_row(r), from);
    }
  } else if (s.y > d.y || src != dst) {
    for (int r = 0; r < s.h; ++r) fn(r, dst_row(r), src_row(r));
  } else {
    for (int r = s.h - 1; r >= 0; --r) fn(r, dst_row(r), src_row(r));
  }
}

}  // namespace sorvin
