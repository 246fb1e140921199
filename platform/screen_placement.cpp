/*
 * Answers where the desktop and the open screen window lie, and passes window and screen saver
 * changes on to SDL. The window functions fetch the SDL window anew through one helper on each
 * call, so they keep no state here and do nothing when there is none. The desktop query and the
 * screen saver switches need no window.
 */
#include "platform/screen_placement.h"

#include <SDL.h>

#include <algorithm>

#include "platform/window_sdl.h"

namespace sorvin {
namespace {

SDL_Window* OpenSdlWindow() {
  // The cast gives null both when no window is open and when the window is of another type.
  auto* screen = dynamic_cast<ScreenWindow*>(GetScreenWindow());
  return screen ? screen->sdl_window() : nullptr;
}

}  // namespace

// *out is written only once a display answers, so it keeps its old value when this returns false.
// Displays spanning x 0..1920 and -1280..0 give left -1280 and right 1920.
bool QueryVirtualDesktop(Rect* out) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  int n = SDL_GetNumVideoDisplays();
  bool any = false;
  for (int i = 0; i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) != 0) continue;
    // The first display that answers seeds the union; starting from zeros would pull the point (0,
    // 0) into it even where no display covers it.
    if (!any) *out = {r.x, r.y, r.x + r.w, r.y + r.h};
    out->left = std::min(out->left, r.x);
    out->top = std::min(out->top, r.y);
    out->right = std::max(out->right, r.x + r.w);
    out->bottom = std::max(out->bottom, r.y + r.h);
    any = true;
  }
  return any;
}

void MoveScreenWindow(int32_t x, int32_t y) {
  if (SDL_Window* w = OpenSdlWindow()) SDL_SetWindowPosition(w, x, y);
}

bool ScreenWindowPosition(int32_t* x, int32_t* y) {
  SDL_Window* w = OpenSdlWindow();
  if (!w) return false;
  int px = 0, py = 0;
  SDL_GetWindowPosition(w, &px, &py);
  *x = px;
  *y = py;
  return true;
}

void ShowScreenWindow() {
  if (SDL_Window* w = OpenSdlWindow()) SDL_ShowWindow(w);
}

void SetScreenWindowTopMost(bool on) {
  if (SDL_Window* w = OpenSdlWindow()) SDL_SetWindowAlwaysOnTop(w, on ? SDL_TRUE : SDL_FALSE);
}

bool IsScreenSaverOn() { return SDL_IsScreenSaverEnabled() == SDL_TRUE; }

void SetScreenSaverOn(bool on) {
  if (on)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

}  // namespace sorvin
