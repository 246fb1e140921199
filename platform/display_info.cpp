/*
 * Borrows the video system for one query and, once acquired, releases it whether or not the size
 * could be read.
 */
#include "platform/display_info.h"

#include <SDL.h>

#include "platform/window_sdl.h"

namespace sorvin {

bool QueryDesktopSize(int32_t* width, int32_t* height) {
  if (!AcquireVideo(nullptr)) return false;
  SDL_DisplayMode mode;
  bool ok = SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0;
  if (ok) {
    *width = mode.w;
    *height = mode.h;
  }
  ReleaseVideo();
  return ok;
}

}  // namespace sorvin
