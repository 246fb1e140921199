/*
 * Acquires the video system, copies the modes and releases it again. A negative count from SDL
 * skips the loop, and a mode that cannot be read is left out.
 */
#include "platform/display_mode_list.h"

#include <SDL.h>

#include "platform/window_sdl.h"

namespace sorvin {

std::vector<TDisplayMode> QueryDisplayModes(int display) {
  std::vector<TDisplayMode> out;
  if (!AcquireVideo(nullptr)) return out;
  const int n = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
    out.push_back({mode.w, mode.h, static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate});
  }
  ReleaseVideo();
  return out;
}

}  // namespace sorvin
