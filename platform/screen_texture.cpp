/*
 * Keeps texture copies of the game picture and of the movie frame and draws them below the menu
 * bar. Damage gathers in g_mirror between paints; DrawScreenPicture turns it into uploads, clears
 * it and copies the texture to the renderer. DrawScreenFrame has a texture of its own and compares
 * serials instead of tracking damage. The functions that touch the renderer get it from
 * CurrentRenderer, which also discards the shared state when the window has changed.
 */
#include "platform/screen_texture.h"

#include <SDL.h>

#include <algorithm>

#include "platform/window_sdl.h"

namespace sorvin {
namespace {

struct Mirror {
  Uint32 window_id = 0;  // textures die with their renderer: a new window starts afresh
  SDL_Texture* texture = nullptr;
  int32_t width = 0, height = 0;
  uint32_t identity = 0;
  // Starts true because a new texture has undefined contents: it needs one whole upload before
  // single damage rectangles are enough.
  bool all = true;
  std::vector<SDL_Rect> damage;
  std::vector<uint8_t> expanded;  // one 8-bit region turned into B, G, R
  SDL_Texture* movie = nullptr;
  int32_t movie_w = 0, movie_h = 0;
  uint32_t movie_serial = 0;
};
Mirror g_mirror;

SDL_Renderer* CurrentRenderer() {
  auto* screen = static_cast<ScreenWindow*>(GetScreenWindow());
  if (!screen || !screen->sdl_window()) return nullptr;
  Uint32 id = SDL_GetWindowID(screen->sdl_window());
  // The reset drops pending damage along with the textures, but it leaves `all` true, so the next
  // draw uploads the whole picture and nothing stays stale.
  if (id != g_mirror.window_id) {
    g_mirror = Mirror{};
    g_mirror.window_id = id;
  }
  return SDL_GetRenderer(screen->sdl_window());
}

int32_t MenuBarHeight() { return GetScreenMenuBarHeight(); }

// r is in picture coordinates and must lie inside the picture, as the rows are read without a
// check; DrawScreenPicture clips it first. 24-bit rows go up straight from the source with its own
// stride. Indexed rows are widened first: index 5 takes bytes 20 to 22 of the palette and skips
// the fourth byte of the entry.
void Upload(const ScreenPicture& p, const SDL_Rect& r) {
  const uint8_t* first = p.bits + static_cast<size_t>(r.y) * p.stride;
  if (!p.palette_bgrx) {
    SDL_UpdateTexture(g_mirror.texture, &r, first + static_cast<size_t>(r.x) * 3, p.stride);
    return;
  }
  g_mirror.expanded.resize(static_cast<size_t>(r.w) * r.h * 3);
  uint8_t* out = g_mirror.expanded.data();
  for (int y = 0; y < r.h; ++y) {
    const uint8_t* row = first + static_cast<size_t>(y) * p.stride + r.x;
    for (int x = 0; x < r.w; ++x, out += 3) {
      const uint8_t* c = p.palette_bgrx + 4 * row[x];
      out[0] = c[0], out[1] = c[1], out[2] = c[2];
    }
  }
  SDL_UpdateTexture(g_mirror.texture, &r, g_mirror.expanded.data(), r.w * 3);
}

// Reuses the texture while the size matches; another picture of the same size only forces a whole
// upload. When creation fails the pointer stays null, so the next draw tries again, and the caller
// returns before it clears the damage.
bool EnsureTexture(SDL_Renderer* renderer, const ScreenPicture& p) {
  if (g_mirror.texture && g_mirror.width == p.width && g_mirror.height == p.height) {
    if (g_mirror.identity != p.identity) g_mirror.all = true;
    g_mirror.identity = p.identity;
    return true;
  }
  if (g_mirror.texture) SDL_DestroyTexture(g_mirror.texture);
  g_mirror.texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING, p.width, p.height);
  g_mirror.width = p.width, g_mirror.height = p.height, g_mirror.identity = p.identity;
  g_mirror.all = true;
  return g_mirror.texture != nullptr;
}

}  // namespace

void AddScreenDamage(const Rect& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  g_mirror.damage.push_back(SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top});
  // Many small runs cost more to track than one whole upload.
  if (g_mirror.damage.size() > 4096) AddScreenDamageAll();
}

void AddScreenDamageAll() {
  g_mirror.all = true;
  g_mirror.damage.clear();
}

void FillScreenRect(const Rect& r, uint8_t red, uint8_t green, uint8_t blue) {
  SDL_Renderer* renderer = CurrentRenderer();
  if (!renderer || r.right <= r.left || r.bottom <= r.top) return;
  int32_t top = MenuBarHeight();
  // The box may cover the menu bar's rows but starts no higher than the window's edge: with a bar
  // of 20 and r from -30 to 100, box.y is 0 and the height 120. A rectangle wholly above the
  // window comes out with a height of zero or less and is dropped.
  SDL_Rect box{r.left, std::max(r.top, -top) + top, r.right - r.left, 0};
  box.h = r.bottom + top - box.y;
  if (box.h <= 0) return;
  SDL_SetRenderDrawColor(renderer, red, green, blue, 255);
  SDL_RenderFillRect(renderer, &box);
}

void DrawScreenPicture(const ScreenPicture& p, int32_t x, int32_t y, int32_t w, int32_t h) {
  SDL_Renderer* renderer = CurrentRenderer();
  if (!renderer || !p.bits || p.width <= 0 || p.height <= 0) return;
  if (!EnsureTexture(renderer, p)) return;
  SDL_Rect whole{0, 0, p.width, p.height};
  if (g_mirror.all) {
    Upload(p, whole);
  } else {
    for (const SDL_Rect& d : g_mirror.damage) {
      // Damage is in client coordinates and the picture's corner lies at (x, y), so damage at 110
      // with x = 100 means picture column 10. Cutting it to the picture keeps Upload from reading
      // outside the bits.
      SDL_Rect src{d.x - x, d.y - y, d.w, d.h}, part;
      if (SDL_IntersectRect(&src, &whole, &part)) Upload(p, part);
    }
  }
  // The texture matches the picture from here on, even when the clipped size below is empty and
  // nothing is drawn.
  g_mirror.all = false;
  g_mirror.damage.clear();
  w = std::min(w, p.width), h = std::min(h, p.height);
  if (w <= 0 || h <= 0) return;
  SDL_Rect src{0, 0, w, h}, dst{x, y + MenuBarHeight(), w, h};
  SDL_RenderCopy(renderer, g_mirror.texture, &src, &dst);
}

void DrawScreenFrame(const VideoFrame& f, int32_t x, int32_t y, int32_t w, int32_t h) {
  SDL_Renderer* renderer = CurrentRenderer();
  if (!renderer || !f.bgrx || f.width <= 0 || f.height <= 0) return;
  if (!g_mirror.movie || g_mirror.movie_w != f.width || g_mirror.movie_h != f.height) {
    if (g_mirror.movie) SDL_DestroyTexture(g_mirror.movie);
    // B, G, R, X bytes are the packed 0x00RRGGBB of a little-endian machine.
    g_mirror.movie =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, f.width, f.height);
    g_mirror.movie_w = f.width, g_mirror.movie_h = f.height, g_mirror.movie_serial = 0;
    if (!g_mirror.movie) return;
  }
  if (g_mirror.movie_serial != f.serial) {
    SDL_UpdateTexture(g_mirror.movie, nullptr, f.bgrx, f.stride);
    g_mirror.movie_serial = f.serial;
  }
  w = std::min(w, f.width), h = std::min(h, f.height);
  if (w <= 0 || h <= 0) return;
  SDL_Rect src{0, 0, w, h}, dst{x, y + MenuBarHeight(), w, h};
  SDL_RenderCopy(renderer, g_mirror.movie, &src, &dst);
}

void SetScreenLetterbox(int32_t w, int32_t h) {
  if (SDL_Renderer* renderer = CurrentRenderer()) SDL_RenderSetLogicalSize(renderer, w, h);
}

bool ReadScreenPixels(const Rect& r, std::vector<uint8_t>* bgr) {
  SDL_Renderer* renderer = CurrentRenderer();
  if (!renderer || r.right <= r.left || r.bottom <= r.top) return false;
  SDL_Rect box{r.left, r.top + MenuBarHeight(), r.right - r.left, r.bottom - r.top};
  // Rows are packed without padding, w * 3 bytes each, which is also the pitch given to SDL. When
  // the read itself fails, the buffer has already been resized and zeroed.
  bgr->assign(static_cast<size_t>(box.w) * box.h * 3, 0);
  return SDL_RenderReadPixels(renderer, &box, SDL_PIXELFORMAT_BGR24, bgr->data(), box.w * 3) == 0;
}

}  // namespace sorvin
