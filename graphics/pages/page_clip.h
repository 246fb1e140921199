// Clipping of rectangles against pages. Arithmetic is 64-bit, so any script integers are safe.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "graphics/pages/page.h"

namespace sorvin {

// A 64-bit result of rectangle arithmetic held to the 32-bit range of script integers.
inline int32_t SaturateInt32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// 0 when something is left; 1 (rectangle set to {0, 0, 0, 0}) when nothing is.
int ClipRectToPage(const TPage* page, TPageRect* r);
// A copy's destination takes the source's size; the incoming d->w and d->h are ignored.
int ClipCopyRects(const TPage* src, TPageRect* s, const TPage* dst, TPageRect* d);

// True when r lies wholly inside the page; the blitters refuse anything else.
bool RectInsidePage(const TPage* page, const TPageRect& r);

}  // namespace sorvin
