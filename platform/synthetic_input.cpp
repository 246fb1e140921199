#include "platform/synthetic_input.h"

#include <SDL.h>

#include "platform/vk_scancodes.h"
#include "platform/window_screen.h"

namespace sorvin {
namespace {

// Window id 0 stands for the screen window: the test thread must not touch the SDL window.
bool Push(SDL_Event& e) { return SDL_PushEvent(&e) == 1; }

int32_t WindowY(int32_t client_y) { return client_y + GetScreenMenuBarHeight(); }

}  // namespace

bool PushSyntheticKey(uint32_t vk, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  // Letters and digits are read from the key symbol, every other key from its position.
  if (vk >= 'A' && vk <= 'Z') {
    e.key.keysym.scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A'));
    e.key.keysym.sym = SDLK_a + static_cast<SDL_Keycode>(vk - 'A');
  } else if (vk >= '0' && vk <= '9') {
    e.key.keysym.scancode =
        vk == '0' ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (vk - '1'));
    e.key.keysym.sym = static_cast<SDL_Keycode>(vk);
  } else {
    int sc = ScancodeFromVirtualKey(vk);
    if (sc == 0) return false;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(sc);
    e.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(sc);
  }
  return Push(e);
}

bool PushSyntheticMouseMove(int32_t x, int32_t y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = WindowY(y);
  return Push(e);
}

bool PushSyntheticMouseButton(int button, bool down, int32_t x, int32_t y) {
  static constexpr Uint8 kButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
  if (button < 0 || button > 2) return false;
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = kButtons[button];
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = WindowY(y);
  return Push(e);
}

}  // namespace sorvin
