/*
 * Reads up to two joysticks through cached SDL handles. Each read starts the subsystem if needed,
 * refreshes SDL's device state, and only then checks or opens the handle.
 */
#include "platform/joystick.h"

#include <SDL.h>

namespace sorvin {
namespace {

SDL_Joystick* g_pads[2] = {nullptr, nullptr};
bool g_started = false;

bool Start() {
  // A failed start leaves the flag false, so the next read tries again.
  if (!g_started) g_started = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  return g_started;
}

SDL_Joystick* Pad(int index) {
  SDL_Joystick*& pad = g_pads[index];
  // An unplugged device is closed here, which frees its slot for a new one.
  if (pad && !SDL_JoystickGetAttached(pad)) {
    SDL_JoystickClose(pad);
    pad = nullptr;
  }
  if (!pad && index < SDL_NumJoysticks()) pad = SDL_JoystickOpen(index);
  return pad;
}

}  // namespace

bool ReadJoystick(int index, JoystickReading* out) {
  if (index < 0 || index > 1 || !Start()) return false;
  SDL_JoystickUpdate();
  SDL_Joystick* pad = Pad(index);
  if (!pad) return false;
  JoystickReading r;
  if (SDL_JoystickNumAxes(pad) >= 2) {
    // SDL's -32768 .. 32767 becomes 0 .. 65535; with fewer than two axes the centre defaults stay.
    r.x = SDL_JoystickGetAxis(pad, 0) + 32768;
    r.y = SDL_JoystickGetAxis(pad, 1) + 32768;
  }
  int buttons = SDL_JoystickNumButtons(pad);
  for (int b = 0; b < 4 && b < buttons; ++b)
    if (SDL_JoystickGetButton(pad, b)) r.buttons |= 1u << b;
  *out = r;
  return true;
}

void CloseJoysticks() {
  for (SDL_Joystick*& pad : g_pads) {
    if (pad) SDL_JoystickClose(pad);
    pad = nullptr;
  }
  if (g_started) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  g_started = false;
}

}  // namespace sorvin
