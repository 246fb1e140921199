/*
 * Connects the presenter to the real window: invalidations are recorded as texture damage and
 * followed by a paint request, while fills, pictures and movie frames go straight to the texture's
 * drawing calls. One current surface is shared by all callers, and replacing it redirects both
 * kinds of call.
 */
#include "graphics/screen/screen_surface.h"

#include "host/main_window.h"
#include "platform/screen_texture.h"

namespace sorvin {
namespace {

// The screen window: damage goes to the texture mirror and asks the main window for a paint.
class WindowSurface : public ScreenSurface {
 public:
  void InvalidateRect(const Rect& r) override {
    AddScreenDamage(r);
    RequestPaint();
  }
  void InvalidateAll() override {
    AddScreenDamageAll();
    RequestPaint();
  }
  void Fill(const Rect& r, uint32_t c) override {
    // The low byte is red, so 0x0000FF splits into red 255, green 0, blue 0.
    FillScreenRect(r, uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
  }
  void Blit(const TPage* page, int32_t x, int32_t y, int32_t w, int32_t h) override {
    ScreenPicture p;
    p.bits = page->bits;
    p.width = page->width, p.height = page->height, p.stride = page->stride;
    p.palette_bgrx = page->palette ? reinterpret_cast<const uint8_t*>(page->palette) : nullptr;
    p.identity = page->handle;
    DrawScreenPicture(p, x, y, w, h);
  }
  void DrawFrame(const VideoFrame& frame, int32_t x, int32_t y, int32_t w, int32_t h) override {
    DrawScreenFrame(frame, x, y, w, h);
  }

 private:
  // Without a main window the damage stays recorded and no paint is requested.
  static void RequestPaint() {
    if (Window* w = GetMainWindow()) w->Invalidate();
  }
};

WindowSurface g_window_surface;
ScreenSurface* g_surface = &g_window_surface;

}  // namespace

ScreenSurface* SetScreenSurface(ScreenSurface* surface) {
  ScreenSurface* old = g_surface;
  // nullptr selects the window surface, so GetScreenSurface can always dereference the pointer.
  g_surface = surface ? surface : &g_window_surface;
  return old;
}

ScreenSurface& GetScreenSurface() { return *g_surface; }

}  // namespace sorvin
