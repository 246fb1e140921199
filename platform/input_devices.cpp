/*
 * Answers pointer and keyboard queries from SDL's state and converts between client positions and
 * SDL window positions. The two differ by the menu bar's height, which is subtracted from y when
 * reading and added when warping or clipping. Pointer position, capture and clipping depend on the
 * screen window, while key state and cursor visibility depend on SDL video being initialised.
 */
#include "platform/input_devices.h"

#include <SDL.h>

#include "platform/messages.h"
#include "platform/vk_scancodes.h"
#include "platform/window_sdl.h"

namespace sorvin {
namespace {

bool g_cursor_hidden = false;

ScreenWindow* Screen() { return dynamic_cast<ScreenWindow*>(GetScreenWindow()); }

}  // namespace

bool QueryCursorClientPos(int32_t* x, int32_t* y) {
  ScreenWindow* s = Screen();
  // Without mouse focus the position SDL holds belongs to no point in this window.
  if (!s || SDL_GetMouseFocus() != s->sdl_window()) return false;
  int mx = 0, my = 0;
  SDL_GetMouseState(&mx, &my);
  *x = mx;
  *y = my - s->adapter().menu_bar_height();
  return true;
}

void WarpCursorToClient(int32_t x, int32_t y) {
  if (ScreenWindow* s = Screen())
    SDL_WarpMouseInWindow(s->sdl_window(), x, y + s->adapter().menu_bar_height());
}

void SetMouseCapture(bool on) {
  if (Screen()) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void ClipCursorToClient(int32_t x, int32_t y, int32_t w, int32_t h) {
  ScreenWindow* s = Screen();
  if (!s) return;
  if (w <= 0 || h <= 0) {
    SDL_SetWindowMouseRect(s->sdl_window(), nullptr);
    return;
  }
  // With a menu bar 20 pixels high, a client rectangle at y 0 starts at window y 20.
  SDL_Rect r{x, y + s->adapter().menu_bar_height(), w, h};
  SDL_SetWindowMouseRect(s->sdl_window(), &r);
}

void ShowSystemCursor(bool show) {
  // Recorded before the video check, so the choice is remembered even when SDL cannot act on it
  // yet.
  g_cursor_hidden = !show;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool IsSystemCursorHidden() { return g_cursor_hidden; }

bool QueryCapsLockToggle() { return SDL_WasInit(SDL_INIT_VIDEO) && (SDL_GetModState() & KMOD_CAPS) != 0; }

int16_t QueryAsyncKeyState(uint32_t code) {
  // The lowest int16_t has only its top bit set, so callers can test for a negative value or for
  // that bit.
  constexpr int16_t kDown = -32768;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
  if (code == 1 || code == 2 || code == 4) {
    uint32_t b = SDL_GetMouseState(nullptr, nullptr);
    uint32_t mask = code == 1 ? SDL_BUTTON_LMASK : code == 2 ? SDL_BUTTON_RMASK : SDL_BUTTON_MMASK;
    return (b & mask) ? kDown : 0;
  }
  int n = 0;
  const uint8_t* keys = SDL_GetKeyboardState(&n);
  // Shift, Ctrl and Alt stand for either side.
  auto pressed = [&](int sc) { return sc > 0 && sc < n && keys[sc]; };
  if (code == vk::kShift) return pressed(SDL_SCANCODE_LSHIFT) || pressed(SDL_SCANCODE_RSHIFT) ? kDown : 0;
  if (code == vk::kControl) return pressed(SDL_SCANCODE_LCTRL) || pressed(SDL_SCANCODE_RCTRL) ? kDown : 0;
  if (code == vk::kMenu) return pressed(SDL_SCANCODE_LALT) || pressed(SDL_SCANCODE_RALT) ? kDown : 0;
  // A scancode of 0 or one beyond SDL's key array fails the check in pressed and counts as not
  // down.
  return pressed(ScancodeFromVirtualKey(code)) ? kDown : 0;
}

}  // namespace sorvin
