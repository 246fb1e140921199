// Operations on 8-bit planes: products and table mapping.
#include <algorithm>

#include "graphics/blit/blitters.h"
#include "graphics/blit/row_pairs.h"
#include "graphics/pages/page_store.h"

namespace sorvin {
namespace {

// op takes the destination's value first and the source's second; the order matters to
// RevMulCopy8. Both planes must be 8-bit, or nothing happens.
template <class Op>
void CombinePlanes(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d, Op op) {
  if (!src->is8 || !dst->is8 || !CopyRectsInside(src, s, dst, d)) return;
  ForEachRowPair(src, s, dst, d, true, [&](int, uint8_t* __restrict to, const uint8_t* __restrict from) {
    for (int i = 0; i < s.w; ++i) to[i] = op(to[i], from[i]);
  });
}

}  // namespace

// A source of 255 keeps the destination and 0 clears it.
void MulCopy8(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d) {
  CombinePlanes(src, s, dst, d,
                [](unsigned dv, unsigned sv) { return static_cast<uint8_t>((dv * (sv + 1)) >> 8); });
}

// The product is taken on the inverted values, so a source of 0 keeps the destination and 255
// gives 255. With 100 and 127, (155 * 129) >> 8 is 78 and the result 177.
void RevMulCopy8(const TPage* src, const TPageRect& s, TPage* dst, const TPageRect& d) {
  CombinePlanes(src, s, dst, d, [](unsigned dv, unsigned sv) {
    return static_cast<uint8_t>(255 - (((255 - dv) * (256 - sv)) >> 8));
  });
}

void MapPage8ThroughTable(const TPage* src, TPage* dst, const uint8_t table[256]) {
  if (!src->is8 || !dst->is8) return;
  // Only the common top-left area is mapped. The two pages may be the same one, since each byte is
  // read before it is replaced.
  const int w = std::min(src->width, dst->width);
  const int h = std::min(src->height, dst->height);
  for (int y = 0; y < h; ++y) {
    const uint8_t* from = src->Row(y);
    uint8_t* to = dst->Row(y);
    for (int x = 0; x < w; ++x) to[x] = table[from[x]];
  }
}

TPage* MakeMappedPage8(const TPage* page, const uint8_t table[256]) {
  if (!page->is8) return nullptr;
  TPage* out = CreatePage8(page->width, page->height, false);
  // The new page has the source's size, so the mapping fills all of it; a failed creation is
  // returned as null.
  if (out) MapPage8ThroughTable(page, out, table);
  return out;
}

}  // namespace sorvin
