/*
 * Translates between SDL scan codes and virtual-key codes with one pair table, plus arithmetic for
 * the function keys. Both directions search the table from the top, and some virtual keys have two
 * physical keys, so a round trip may end on another key: keypad Enter becomes kReturn, which comes
 * back as the main Return key. Letters and digits are translated in the reverse direction only,
 * through SDL's current layout.
 */
#include "platform/vk_scancodes.h"

#include <SDL.h>

#include "platform/messages.h"

namespace sorvin {
namespace {

// One row of the table. Scan codes do not repeat but virtual keys may: both Shift keys give
// kShift, and the reverse lookup finds the left one.
struct TKeyPair {
  SDL_Scancode sc;
  uint32_t vk;
};

// The first entry of a virtual key answers the reverse lookup.
constexpr TKeyPair kPairs[] = {
    {SDL_SCANCODE_BACKSPACE, vk::kBack},
    {SDL_SCANCODE_TAB, vk::kTab},
    {SDL_SCANCODE_RETURN, vk::kReturn},
    {SDL_SCANCODE_KP_ENTER, vk::kReturn},
    {SDL_SCANCODE_LSHIFT, vk::kShift},
    {SDL_SCANCODE_RSHIFT, vk::kShift},
    {SDL_SCANCODE_LCTRL, vk::kControl},
    {SDL_SCANCODE_RCTRL, vk::kControl},
    {SDL_SCANCODE_LALT, vk::kMenu},
    {SDL_SCANCODE_RALT, vk::kMenu},
    {SDL_SCANCODE_PAUSE, vk::kPause},
    {SDL_SCANCODE_CAPSLOCK, vk::kCapital},
    {SDL_SCANCODE_ESCAPE, vk::kEscape},
    {SDL_SCANCODE_SPACE, vk::kSpace},
    {SDL_SCANCODE_PAGEUP, vk::kPrior},
    {SDL_SCANCODE_PAGEDOWN, vk::kNext},
    {SDL_SCANCODE_END, vk::kEnd},
    {SDL_SCANCODE_HOME, vk::kHome},
    {SDL_SCANCODE_LEFT, vk::kLeft},
    {SDL_SCANCODE_UP, vk::kUp},
    {SDL_SCANCODE_RIGHT, vk::kRight},
    {SDL_SCANCODE_DOWN, vk::kDown},
    {SDL_SCANCODE_PRINTSCREEN, vk::kSnapshot},
    {SDL_SCANCODE_INSERT, vk::kInsert},
    {SDL_SCANCODE_DELETE, vk::kDelete},
    {SDL_SCANCODE_HELP, 0x2F},
    {SDL_SCANCODE_KP_0, vk::kNumpad0},
    {SDL_SCANCODE_KP_1, 0x61},
    {SDL_SCANCODE_KP_2, 0x62},
    {SDL_SCANCODE_KP_3, 0x63},
    {SDL_SCANCODE_KP_4, 0x64},
    {SDL_SCANCODE_KP_5, 0x65},
    {SDL_SCANCODE_KP_6, 0x66},
    {SDL_SCANCODE_KP_7, 0x67},
    {SDL_SCANCODE_KP_8, 0x68},
    {SDL_SCANCODE_KP_9, 0x69},
    {SDL_SCANCODE_KP_MULTIPLY, vk::kMultiply},
    {SDL_SCANCODE_KP_PLUS, vk::kAdd},
    {SDL_SCANCODE_KP_MINUS, vk::kSubtract},
    {SDL_SCANCODE_KP_PERIOD, vk::kDecimal},
    {SDL_SCANCODE_KP_DIVIDE, vk::kDivide},
    {SDL_SCANCODE_NUMLOCKCLEAR, vk::kNumLock},
    {SDL_SCANCODE_SCROLLLOCK, vk::kScroll},
    {SDL_SCANCODE_SEMICOLON, vk::kOem1},
    {SDL_SCANCODE_EQUALS, vk::kOemPlus},
    {SDL_SCANCODE_COMMA, vk::kOemComma},
    {SDL_SCANCODE_MINUS, vk::kOemMinus},
    {SDL_SCANCODE_PERIOD, vk::kOemPeriod},
    {SDL_SCANCODE_SLASH, vk::kOem2},
    {SDL_SCANCODE_GRAVE, vk::kOem3},
    {SDL_SCANCODE_LEFTBRACKET, vk::kOem4},
    {SDL_SCANCODE_BACKSLASH, vk::kOem5},
    {SDL_SCANCODE_RIGHTBRACKET, vk::kOem6},
    {SDL_SCANCODE_APOSTROPHE, vk::kOem7},
};

}  // namespace

uint32_t VirtualKeyFromScancode(int sc) {
  // SDL numbers F1 to F12 and F13 to F24 as two separate runs, so each needs its own base; the
  // virtual keys run on without a gap. F14 gives kF1 + 12 + 1.
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return vk::kF1 + static_cast<uint32_t>(sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24)
    return vk::kF1 + 12 + static_cast<uint32_t>(sc - SDL_SCANCODE_F13);
  for (const TKeyPair& p : kPairs)
    if (p.sc == sc) return p.vk;
  return 0;
}

int ScancodeFromVirtualKey(uint32_t code) {
  // SDL's letter symbols are lower case, so 'C' is looked up as SDLK_a + 2. The layout decides the
  // position: on a French keyboard 'A' is found where a US one has Q. SDL gives 0 when no key
  // carries the symbol.
  if (code >= 'A' && code <= 'Z') return SDL_GetScancodeFromKey(SDLK_a + static_cast<int>(code - 'A'));
  if (code >= '0' && code <= '9') return SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(code));
  if (code >= vk::kF1 && code < vk::kF1 + 12) return SDL_SCANCODE_F1 + static_cast<int>(code - vk::kF1);
  // Undoes the second run: kF1 + 13 gives SDL_SCANCODE_F13 + 1, which is F14.
  if (code >= vk::kF1 + 12 && code < vk::kF1 + 24)
    return SDL_SCANCODE_F13 + static_cast<int>(code - vk::kF1 - 12);
  for (const TKeyPair& p : kPairs)
    if (p.vk == code) return p.sc;
  // PushSyntheticKey takes this 0 as a refusal and queues nothing.
  return 0;
}

}  // namespace sorvin
