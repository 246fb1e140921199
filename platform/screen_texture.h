// The picture of the screen window: a persistent streaming texture that mirrors one source
// picture and is uploaded only where damage was reported, drawn 1:1 below the menu bar during
// a paint (between the window's BeginPaint and EndPaint, under the ImGui layer). Everything
// does nothing while no screen window is open. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/movie/video_frame.h"
#include "platform/rect.h"

namespace sorvin {

// Rectangles here are in window-client coordinates: (0, 0) is the top-left of the game area
// below the menu bar.

// Rows of B, G, R bytes, or of palette indices with a palette of 256 B, G, R, X entries.
struct ScreenPicture {
  const uint8_t* bits = nullptr;
  int32_t width = 0, height = 0, stride = 0;
  const uint8_t* palette_bgrx = nullptr;  // null: 24-bit rows
  uint32_t identity = 0;                  // a different picture is uploaded whole
};

// Damage in window-client coordinates; it reaches the texture at the next DrawScreenPicture.
void AddScreenDamage(const Rect& r);
void AddScreenDamageAll();

// Inside a paint.
void FillScreenRect(const Rect& r, uint8_t red, uint8_t green, uint8_t blue);
// Uploads the damaged parts of the picture, then draws its (0, 0)..(w, h) at (x, y).
void DrawScreenPicture(const ScreenPicture& picture, int32_t x, int32_t y, int32_t w, int32_t h);

// Inside a paint, after the picture: a movie frame 1:1 at (x, y), clipped to w x h. Kept in a
// texture of its own, uploaded again only when the frame's serial changes.
void DrawScreenFrame(const VideoFrame& frame, int32_t x, int32_t y, int32_t w, int32_t h);

// Letterboxing: the window's contents are laid out at w x h (the client size plus the menu
// bar) and scaled to fit the window, centred, with mouse positions mapped back. 0 x 0 ends it.
void SetScreenLetterbox(int32_t w, int32_t h);

// The last presented pixels of a client rectangle as B, G, R rows; false without a window.
bool ReadScreenPixels(const Rect& r, std::vector<uint8_t>* bgr);

}  // namespace sorvin
