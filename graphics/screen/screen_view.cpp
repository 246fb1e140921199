/*
 * Places the front buffer in the window, with scale, scroll, margins and menu bar, and paints it.
 * One shared view state holds the placement; the setters change it, push it to the input layer and
 * invalidate. At any scale other than 1000 per mille a scaled copy of the page is kept, and
 * changed rectangles are resampled into it before the window is invalidated. Painting therefore
 * copies finished pixels 1:1, from that copy or from the page itself.
 */
#include "graphics/screen/screen_view.h"

#include <algorithm>

#include "graphics/pages/page_clip.h"
#include "graphics/pages/page_store.h"
#include "graphics/scale/scaled_copy.h"
#include "host/input_picture.h"
#include "host/main_window.h"

namespace sorvin {
namespace {

TScreenView g_view;
ScreenPaintOverlay g_overlay = nullptr;

// The 64-bit product cannot overflow, and the division truncates towards zero: -5 at 1500 gives
// -7.
int64_t PerMille(int64_t v, int32_t scale) { return v * scale / 1000; }
// These totals are subtracted from window positions, so a negative value moves the picture right
// or down.
int32_t Mx() { return SaturateInt32(int64_t{g_view.margin_x} + g_view.screen_ox); }
int32_t My() { return SaturateInt32(int64_t{g_view.margin_y} + g_view.screen_oy); }

void FreeScaledCopy() {
  // The copy is looked up by handle, so one that no longer exists is simply skipped.
  if (TPage* p = FindPage(g_view.scaled)) FreePage(p, true);
  g_view.scaled = 0;
}

TPicturePlacement Placement() {
  TPicturePlacement p;
  p.origin_x = int64_t{g_view.scaled_ox} - Mx();
  p.origin_y = int64_t{g_view.scaled_oy} - My();
  p.scale_x = g_view.scale_x;
  p.scale_y = g_view.scale_y;
  p.painted_w = g_view.painted_w;
  p.painted_h = g_view.painted_h;
  return p;
}

// The input layer maps the pointer with the same placement, told at every change.
void PushPlacement() {
  TPicturePlacement p = Placement();
  SetPicturePlacement(&p);
}

// The first call also refreshes the scaled copy; the second reaches the borders outside the
// picture, which a moved picture uncovers.
void RepaintAll() {
  InvalidateScreenRect(nullptr);
  GetScreenSurface().InvalidateAll();
}

void Paint() {
  ScreenSurface& out = GetScreenSurface();
  TPage* front = GetFrontBuffer();
  if (!front) {
    out.Fill(Rect{0, 0, 9999, 9999}, kWhite);
    return;
  }
  const TScreenView& v = g_view;
  const int32_t mx = Mx(), my = My();
  if (mx == 0 && my == 0) {
    out.Fill(Rect{0, v.painted_h, v.painted_w, 9999}, kLightGrey);
  } else {
    // Four bands surround the picture. With mx = -40 and a painted width of 640, the left one
    // covers 0 to 40 and the right one starts at 680.
    out.Fill(Rect{0, 0, -mx, 9999}, kBlack);
    out.Fill(Rect{v.painted_w - mx, 0, 9999, 9999}, kBlack);
    out.Fill(Rect{-mx, 0, v.painted_w - mx, -my}, kBlack);
    out.Fill(Rect{-mx, v.painted_h - my, v.painted_w - mx, 9999}, kBlack);
  }
  if (TPage* scaled = FindPage(v.scaled))
    out.Blit(scaled, v.scaled_ox - mx, v.scaled_oy - v.menu_bar - my, v.scaled_w, v.scaled_h);
  else
    out.Blit(front, v.view_ox - mx, v.view_oy - v.menu_bar - my, v.dib_w, v.dib_h);
  // The overlay runs last so that it lies on top of the picture.
  if (g_overlay) g_overlay();
}

}  // namespace

const TScreenView& GetScreenView() { return g_view; }

void ShowFrontBuffer(TPage* page) {
  if (!g_view.hooked) {
    AddWindowHook(ScreenPaintHook);
    g_view.hooked = 1;
  }
  SetFrontBuffer(page);
  if (!page) {
    FreeScaledCopy();
    return;
  }
  // The view is reset before SetScreenScale, which derives the scaled origin and sizes from it.
  // Margins and the menu bar offset are kept.
  g_view.view_w = g_view.painted_w = g_view.dib_w = page->width;
  g_view.view_h = g_view.painted_h = g_view.dib_h = page->height;
  g_view.view_ox = g_view.view_oy = 0;
  g_view.screen_ox = g_view.screen_oy = 0;
  GetScreenSurface().InvalidateAll();
  SetScreenScale(page->width, page->height, 1000, 1000);
}

// Scrolling by ox puts the page origin at -ox and widens the view to match: ox = 100 and w = 640
// give view_ox = -100 and view_w = 740, so page columns 100 to 739 fill the window. A negative ox
// moves the picture right without widening. An sx of -1 keeps both current scales and ignores sy.
void SetScreenView(int32_t ox, int32_t oy, int32_t w, int32_t h, int32_t sx, int32_t sy) {
  if (!GetFrontBuffer()) return;
  g_view.view_ox = SaturateInt32(-int64_t{ox});
  g_view.view_oy = SaturateInt32(-int64_t{oy});
  g_view.view_w = g_view.dib_w = SaturateInt32(int64_t{w} + std::max(0, ox));
  g_view.view_h = g_view.dib_h = SaturateInt32(int64_t{h} + std::max(0, oy));
  if (sx == -1)
    SetScreenScale(w, h, g_view.scale_x, g_view.scale_y);
  else
    SetScreenScale(w, h, sx, sy);
}

void SetScreenScale(int32_t w, int32_t h, int32_t sx, int32_t sy) {
  // The old copy goes first because its size belongs to the old scale, and at 1000 by 1000 none
  // must remain.
  FreeScaledCopy();
  sx = std::clamp(sx, 1, kMaxScale);
  sy = std::clamp(sy, 1, kMaxScale);
  g_view.scaled_ox = SaturateInt32(PerMille(g_view.view_ox, sx));
  g_view.scaled_oy = SaturateInt32(PerMille(g_view.view_oy, sy));
  g_view.scale_x = sx;
  g_view.scale_y = sy;
  g_view.painted_w = SaturateInt32(PerMille(w, sx));
  g_view.painted_h = SaturateInt32(PerMille(h, sy));
  // The copy also holds the part scrolled off to the left. At 1500, view_ox = -100 and w = 640
  // give scaled_ox = -150, painted_w = 960 and scaled_w = 1110.
  g_view.scaled_w = SaturateInt32(int64_t{g_view.painted_w} + std::max(0, -g_view.scaled_ox));
  g_view.scaled_h = SaturateInt32(int64_t{g_view.painted_h} + std::max(0, -g_view.scaled_oy));
  // Past the picture size cap there is no copy: the window then shows the page unscaled.
  if ((sx != 1000 || sy != 1000) && GetFrontBuffer())
    if (TPage* copy = CreatePage24(g_view.scaled_w, g_view.scaled_h, true)) g_view.scaled = copy->handle;
  PushPlacement();
  // Invalidating the whole view also fills the newly created copy with pixels.
  InvalidateScreenRect(nullptr);
}

void SetScreenOffset(int32_t x, int32_t y) {
  g_view.screen_ox = x;
  g_view.screen_oy = y;
  PushPlacement();
  RepaintAll();
}

void SetScreenMargin(int32_t x, int32_t y) {
  g_view.margin_x = x;
  g_view.margin_y = y;
  PushPlacement();
  RepaintAll();
}

void SetMenuBarOffset(int32_t rows) {
  // The menu bar shifts only where the picture is drawn, so the scaled copy stays valid.
  g_view.menu_bar = rows;
  GetScreenSurface().InvalidateAll();
}

void InvalidateScreenRect(const TPageRect* rect) {
  TPage* front = GetFrontBuffer();
  if (!front) return;
  const TScreenView& v = g_view;
  // nullptr stands for the whole view.
  TPageRect r = rect ? *rect : TPageRect{0, 0, v.view_w, v.view_h};
  int64_t left, top, right, bottom;
  if (TPage* scaled = FindPage(v.scaled)) {
    // Bilinear samples read neighbouring pixels, so a change reaches slightly past its own edges
    // and both rectangles grow by one pixel a side. At 1500, x = 10 and w = 20 give source 9, 22
    // wide, and destination 14, 32 wide.
    TPageRect s{SaturateInt32(int64_t{r.x} - 1), SaturateInt32(int64_t{r.y} - 1),
                SaturateInt32(int64_t{r.w} + 2), SaturateInt32(int64_t{r.h} + 2)};
    TPageRect d{SaturateInt32(PerMille(r.x, v.scale_x) - 1), SaturateInt32(PerMille(r.y, v.scale_y) - 1),
                SaturateInt32(PerMille(r.w, v.scale_x) + 2), SaturateInt32(PerMille(r.h, v.scale_y) + 2)};
    // The factor is the single-precision 0.001, a little above 1/1000, as the pixels expect.
    const double milli = static_cast<double>(0.001f);
    HQGrpModifyCopy(front, s, scaled, d, v.scale_x * milli, v.scale_y * milli);
    left = int64_t{d.x} + v.scaled_ox, top = int64_t{d.y} + v.scaled_oy;
    right = left + d.w, bottom = top + d.h;
  } else {
    left = int64_t{r.x} + v.view_ox, top = int64_t{r.y} + v.view_oy;
    right = left + r.w, bottom = top + r.h;
  }
  top -= v.menu_bar;
  // Page coordinates become window coordinates once the margin and screen offset are taken off.
  left -= Mx(), right -= Mx(), top -= My(), bottom -= My();
  GetScreenSurface().InvalidateRect(
      Rect{SaturateInt32(left), SaturateInt32(top), SaturateInt32(right), SaturateInt32(bottom)});
}

// These conversions use the placement that the input layer was given, so both map a point alike.
int32_t PageToWindowX(int32_t x) { return PlacedPageToWindowX(Placement(), x); }
int32_t PageToWindowY(int32_t y) { return PlacedPageToWindowY(Placement(), y); }
int32_t WindowToPageX(int32_t x) { return PlacedWindowToPageX(Placement(), x); }
int32_t WindowToPageY(int32_t y) { return PlacedWindowToPageY(Placement(), y); }
int32_t IsWindowPointOnScreen(int32_t x, int32_t y) {
  return IsPlacedPointOnPicture(Placement(), x, y) ? 1 : 0;
}

void GetVisiblePageRect(TPageRect* r) {
  // This undoes the widening by SetScreenView: view_ox = -100 and view_w = 740 give x = 100 and a
  // width of 640.
  int32_t x = std::max(0, -g_view.view_ox), y = std::max(0, -g_view.view_oy);
  *r = TPageRect{x, y, SaturateInt32(int64_t{g_view.view_w} - x), SaturateInt32(int64_t{g_view.view_h} - y)};
  if (TPage* front = GetFrontBuffer()) ClipRectToPage(front, r);
}

ScreenPaintOverlay SetScreenPaintOverlay(ScreenPaintOverlay overlay) {
  ScreenPaintOverlay old = g_overlay;
  g_overlay = overlay;
  return old;
}

int32_t ScreenPaintHook(Window* window, uint32_t message, WParam wParam, LParam lParam) {
  if (message == msg::kSetFocus) GetScreenSurface().InvalidateAll();
  if (message == msg::kPaint) Paint();
  return 0;
}

void ResetScreenViewForTesting() {
  // The copy is freed and the hook removed before the view is reset, since the reset loses the
  // handle and the flag they depend on.
  FreeScaledCopy();
  if (g_view.hooked) RemoveWindowHook(ScreenPaintHook);
  g_view = TScreenView{};
  SetPicturePlacement(nullptr);
}

}  // namespace sorvin
