// Clipping of rectangles against pages. Arithmetic is 64-bit, so any script integers are safe.
#pragma once

#include "graphics/page.h"

namespace sorvin {

// 0 when something is left; 1 (rectangle set to {0, 0, 0, 0}) when nothing is.
int ClipRectToPage(const TPage* page, TPageRect* r);
// A copy's destination takes the source's size; the incoming d->w and d->h are ignored.
int ClipCopyRects(const TPage* src, TPageRect* s, const TPage* dst, TPageRect* d);

// True when r lies wholly inside the page; the blitters refuse anything else.
bool RectInsidePage(const TPage* page, const TPageRect& r);

}  // namespace sorvin
