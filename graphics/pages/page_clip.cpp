/*
 * Cuts rectangles down to the part that lies on a page, working in 64 bits and narrowing only once
 * a positive size has proved the result lies inside the page. The copy version moves source and
 * destination together, so each remaining pixel keeps its partner.
 */
#include "graphics/pages/page_clip.h"

namespace sorvin {

int ClipRectToPage(const TPage* page, TPageRect* r) {
  int64_t x = r->x, y = r->y, w = r->w, h = r->h;
  // The width shrinks by the part cut off: x = -10, w = 50 becomes x = 0, w = 40.
  if (x < 0) w += x, x = 0;
  if (y < 0) h += y, y = 0;
  if (x + w > page->width) w = page->width - x;
  if (y + h > page->height) h = page->height - y;
  if (w > 0 && h > 0) {
    *r = TPageRect{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(w),
                   static_cast<int32_t>(h)};
    return 0;
  }
  *r = TPageRect{0, 0, 0, 0};
  return 1;
}

namespace {

// One axis of ClipCopyRects: source position sp and size n, destination position dp.
void ClipCopyAxis(int64_t& sp, int64_t& n, int64_t& dp, int64_t src_size, int64_t dst_size) {
  // The destination shifts before sp is reset: sp = -5, n = 20, dp = 10 becomes 0, 15, 15.
  if (sp < 0) dp -= sp, n += sp, sp = 0;
  if (sp + n > src_size) n = src_size - sp;
  // Leaves sp + n unchanged, so the source limit applied above still holds.
  if (dp < 0) sp -= dp, n += dp, dp = 0;
  if (dp + n > dst_size) n = dst_size - dp;
}

}  // namespace

int ClipCopyRects(const TPage* src, TPageRect* s, const TPage* dst, TPageRect* d) {
  int64_t sx = s->x, sy = s->y, w = s->w, h = s->h, dx = d->x, dy = d->y;
  ClipCopyAxis(sx, w, dx, src->width, dst->width);
  ClipCopyAxis(sy, h, dy, src->height, dst->height);
  if (w > 0 && h > 0) {
    *s = TPageRect{static_cast<int32_t>(sx), static_cast<int32_t>(sy), static_cast<int32_t>(w),
                   static_cast<int32_t>(h)};
    *d = TPageRect{static_cast<int32_t>(dx), static_cast<int32_t>(dy), s->w, s->h};
    return 0;
  }
  *s = *d = TPageRect{0, 0, 0, 0};
  return 1;
}

bool RectInsidePage(const TPage* page, const TPageRect& r) {
  return page && r.x >= 0 && r.y >= 0 && r.w >= 0 && r.h >= 0 && int64_t{r.x} + r.w <= page->width &&
         int64_t{r.y} + r.h <= page->height;
}

}  // namespace sorvin
