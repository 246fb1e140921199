// What the presenter draws the window with, in window-client coordinates: invalidation without
// erase, solid fills and one 1:1 picture copy per paint. The default draws into the screen
// window; tests install a recorder.
#pragma once

#include <cstdint>

#include "graphics/pages/page.h"
#include "platform/movie/video_frame.h"
#include "platform/rect.h"

namespace sorvin {

class ScreenSurface {
 public:
  virtual ~ScreenSurface() = default;
  virtual void InvalidateRect(const Rect& r) = 0;
  virtual void InvalidateAll() = 0;
  // Inside a paint only. colour is 0x00BBGGRR.
  virtual void Fill(const Rect& r, uint32_t colour) = 0;
  // Page pixels (0, 0)..(w, h) to window (x, y); the part outside the page is not drawn.
  virtual void Blit(const TPage* page, int32_t x, int32_t y, int32_t w, int32_t h) = 0;
  // Inside a paint, after the picture: a movie frame 1:1 at window (x, y), clipped to w x h.
  virtual void DrawFrame(const VideoFrame& frame, int32_t x, int32_t y, int32_t w, int32_t h) {}
};

// Not owned; nullptr restores the screen window's surface. Returns the previous one.
ScreenSurface* SetScreenSurface(ScreenSurface* surface);
ScreenSurface& GetScreenSurface();

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kLightGrey = 0xC0C0C0;
constexpr uint32_t kBlack = 0;

}  // namespace sorvin
