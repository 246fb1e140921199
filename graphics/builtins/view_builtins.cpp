// The front buffer, the window's view of it, and the compositor's update lock.
#include <algorithm>
#include <cmath>

#include "graphics/builtins/builtin_families.h"
#include "graphics/builtins/sprite_builtins.h"
#include "graphics/pages/dirty_grid.h"
#include "graphics/pages/dirty_sink.h"
#include "graphics/pages/page_store.h"
#include "graphics/screen/screen_view.h"
#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"

namespace sorvin {
namespace {

// 0 stands for no page in the handles returned to scripts.
int32_t HandleOf(const TPage* p) { return p ? static_cast<int32_t>(p->handle) : 0; }

int get_frontbuffer(TBuiltinCall& c) { return ReturnInt(c, HandleOf(GetFrontBuffer())); }

int set_frontbuffer(TBuiltinCall& c) {
  TPage* old = GetFrontBuffer();
  TPage* page = FindPage(static_cast<THandle>(ArgInt(c, 0)));
  if (!page) {
    ReportScriptError("%s", Jp("set_frontbuffer : ページが存在しません"));
    return ReturnInt(c, HandleOf(old));
  }
  // A grid without keep counts its uses. The old front page gives one up and the new one takes
  // one, so choosing the page already shown leaves the count as it was.
  if (TDirtyGrid* g = FindDirtyGrid(old); g && !g->keep) --g->uses;
  ShowFrontBuffer(page);
  if (TDirtyGrid* g = FindDirtyGrid(page)) {
    if (!g->keep) ++g->uses;
  } else {
    CreateFrontDirtyGrid(1);
  }
  // The whole page is new on screen, so all of it is marked, and only after the grid step above.
  MarkDirtyRect(page, TPageRect{0, 0, page->width, page->height});
  return ReturnInt(c, HandleOf(old));
}

int screen_offset(TBuiltinCall& c) {
  SetScreenOffset(ArgInt(c, 0), ArgInt(c, 1));
  return ReturnInt(c, 0);
}

int screen_zoom(TBuiltinCall& c) {
  double zoom = ArgFloat(c, 0);
  // trunc of a value outside the int range is undefined; the scale is capped anyway.
  if (!std::isfinite(zoom)) return ReturnInt(c, 0);
  // The scale is in thousandths: 1.3335 becomes 1333, then 1332 by the even step below. Zero and
  // negative zooms clamp to 1, which the even step turns into 0 and the last test into 2, so the
  // divisions by f never meet 0.
  double scaled = std::clamp(std::trunc(zoom * 1000.0), 1.0, double{kMaxScale});
  int32_t f = static_cast<int32_t>(scaled);
  if (f % 2 != 0) f -= 1;
  if (f < 2) f = 2;
  // At scale 1500 and a width of 800, ox is 800 * 500 / 3000 = 133, half of the roughly 267
  // columns that no longer fit; below 1000 the origin turns negative. The 64-bit operands keep the
  // products from overflowing.
  int64_t w = SpriteClientWidth(), h = SpriteClientHeight();
  // The origin keeps the centre of the game screen in place, so a zoom of 1 changes nothing.
  int32_t ox = static_cast<int32_t>(w * (f - 1000) / (2 * int64_t{f}));
  int32_t oy = static_cast<int32_t>(h * (f - 1000) / (2 * int64_t{f}));
  SetScreenView(ox, oy, static_cast<int32_t>(w), static_cast<int32_t>(h), f, f);
  return ReturnInt(c, 0);
}

int update_lock(TBuiltinCall& c) {
  // The lock is a count, so an inner lock and unlock pair leaves the outer count as it was.
  SetUpdateLockCount(GetUpdateLockCount() + 1);
  return ReturnInt(c, 0);
}

int update_unlock(TBuiltinCall& c) {
  SetUpdateLockCount(GetUpdateLockCount() - 1);
  return ReturnInt(c, 0);
}

int invalidate_rect(TBuiltinCall& c) {
  TPage* page = FindPage(static_cast<THandle>(ArgInt(c, 0)));
  if (!page) return SpriteError(c, "invalidate_rect : ページが存在しません");
  TPageRect r{0, 0, page->width, page->height};
  // The rectangle counts only when all four numbers are given; with fewer, the whole page is
  // marked.
  if (c.argc >= 5) r = TPageRect{ArgInt(c, 1), ArgInt(c, 2), ArgInt(c, 3), ArgInt(c, 4)};
  MarkDirtyRect(page, r);
  return ReturnInt(c, 0);
}

constexpr TBuiltinRow kRows[] = {
    {0x3e11f2c5, "get_frontbuffer", TBuiltinKind::kNormal, "", get_frontbuffer},
    {0x2399d761, "set_frontbuffer", TBuiltinKind::kNormal, "i", set_frontbuffer},
    {0x171aee22, "screen_offset", TBuiltinKind::kNormal, "ii", screen_offset},
    {0x4fa8483f, "screen_zoom", TBuiltinKind::kNormal, "f", screen_zoom},
    {0xcf2b1e50, "update_lock", TBuiltinKind::kNormal, "", update_lock},
    {0x6de6cdfc, "update_unlock", TBuiltinKind::kNormal, "", update_unlock},
    {0xdfd5599e, "invalidate_rect", TBuiltinKind::kNormal, "i[iiii", invalidate_rect},
};

}  // namespace

const TBuiltinFamily kViewBuiltins{"view", kRows};

}  // namespace sorvin
