// The presenter: which part of the front buffer the window shows, at what scale and where, and
// the paint hook that copies it to the window. A scale other than 1000 per mille is served by a
// kept 24-bit scaled copy refreshed rectangle by rectangle; painting is always 1:1.
#pragma once

#include <cstdint>

#include "graphics/pages/page.h"
#include "graphics/screen/screen_surface.h"
#include "platform/window.h"

namespace sorvin {

struct TScreenView {
  THandle scaled = 0;                // 0 when both scales are 1000
  int32_t view_ox = 0, view_oy = 0;  // minus the view origin
  int32_t scale_x = 1000, scale_y = 1000;
  int32_t view_w = 800, view_h = 600;
  int32_t painted_w = 800, painted_h = 600;
  int32_t dib_w = 800, dib_h = 600;
  int32_t scaled_w = 800, scaled_h = 600;
  int32_t scaled_ox = 0, scaled_oy = 0;
  int32_t screen_ox = 0, screen_oy = 0;
  int32_t margin_x = 0, margin_y = 0;
  int32_t menu_bar = 0;
  int32_t hooked = 0;
};

const TScreenView& GetScreenView();

// The front buffer with the view reset to the whole page (the page store's SetFrontBuffer
// only records the page). Registers the paint hook on the first call.
void ShowFrontBuffer(TPage* page);
void SetScreenView(int32_t ox, int32_t oy, int32_t w, int32_t h, int32_t sx, int32_t sy);
void SetScreenScale(int32_t w, int32_t h, int32_t sx, int32_t sy);
void SetScreenOffset(int32_t x, int32_t y);
void SetScreenMargin(int32_t x, int32_t y);
// Rows the picture is drawn higher while the full-screen menu bar is revealed.
void SetMenuBarOffset(int32_t rows);
// A changed rectangle of the front buffer (null: the whole view) into the window.
void InvalidateScreenRect(const TPageRect* r);

int32_t PageToWindowX(int32_t x);
int32_t PageToWindowY(int32_t y);
int32_t WindowToPageX(int32_t x);
int32_t WindowToPageY(int32_t y);
int32_t IsWindowPointOnScreen(int32_t x, int32_t y);
// Clipped to the front buffer, so a view larger than the page never reads past it.
void GetVisiblePageRect(TPageRect* r);

// Drawn over the picture at the end of every paint (the movie window); null draws nothing.
// Returns the previous one.
using ScreenPaintOverlay = void (*)();
ScreenPaintOverlay SetScreenPaintOverlay(ScreenPaintOverlay overlay);

// The main-window hook: kSetFocus repaints everything, kPaint paints. Returns 0.
int32_t ScreenPaintHook(Window* window, uint32_t message, WParam wParam, LParam lParam);

// Scales are kept in 1..kMaxScale per mille so no division by 0 and no giant copy can happen.
constexpr int32_t kMaxScale = 16000;

// Test aid: the initial view, no hook registered, no scaled copy.
void ResetScreenViewForTesting();

}  // namespace sorvin
