/*
 * Draws a given number of ImGui frames into a hidden window and copies the last one out as pixels.
 * Video, window, renderer and ImGui layer are set up in that order and taken down in reverse, also
 * when a later step fails.
 */
#include "platform/imgui_offscreen.h"

#include <SDL.h>

#include "platform/imgui_context.h"
#include "platform/window_sdl.h"

namespace sorvin {

bool DrawImGuiOffscreen(int32_t width, int32_t height, int frames,
                        const std::function<void(SDL_Renderer*, int)>& draw, std::vector<uint8_t>* rgba,
                        const std::function<void()>& release) {
  if (!AcquireVideo(nullptr)) return false;
  SDL_Window* win = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_HIDDEN);
  SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  bool ok = ren != nullptr;
  if (ok) {
    ImGuiLayer layer(win, ren);
    for (int i = 0; i < frames; ++i) {
      SDL_PumpEvents();
      SDL_SetRenderDrawColor(ren, 96, 96, 96, 255);
      SDL_RenderClear(ren);
      layer.NewFrame();
      draw(ren, i);
      layer.Render();
    }
    rgba->assign(size_t(width) * size_t(height) * 4, 0);
    // Reads the rendered frame directly, without presenting it; rows are packed at four bytes per
    // pixel.
    ok = SDL_RenderReadPixels(ren, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba->data(), width * 4) == 0;
  }
  // Runs while the renderer still exists, so the caller can free textures made with it.
  if (release) release();
  if (ren) SDL_DestroyRenderer(ren);
  if (win) SDL_DestroyWindow(win);
  ReleaseVideo();
  return ok;
}

}  // namespace sorvin
