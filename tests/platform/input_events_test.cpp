// Pushed SDL events through the adapter, and the real SDL joystick path with a virtual pad.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/event_adapter.h"
#include "platform/joystick.h"

namespace sorvin {
namespace {

// Uses a new adapter for each call, so no state is carried from one key to the next. The null
// argument means that the translation has to work without a window.
std::vector<Message> TranslateKey(SDL_Keycode sym, SDL_Scancode sc, Uint16 mod, bool down = true) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  EventAdapter a;
  std::vector<Message> out;
  a.Translate(e, nullptr, out);
  return out;
}

TEST(InputEvents, KeysBecomeVirtualKeys) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode sc;
    Uint16 mod;
    uint32_t message;
    WParam vk;
  } cases[] = {
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, msg::kKeyDown, 0x0D},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, msg::kSysKeyDown, 0x0D},
      {SDLK_F10, SDL_SCANCODE_F10, 0, msg::kSysKeyDown, 0x79},
      {SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, msg::kKeyDown, 0x68},
      {SDLK_UP, SDL_SCANCODE_KP_8, 0, msg::kKeyDown, 0x68},  // Num Lock off: still the pad's 8
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, msg::kKeyDown, 0x0D},
      {SDLK_q, SDL_SCANCODE_A, 0, msg::kKeyDown, 'Q'},  // letters follow the layout
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0, msg::kKeyDown, 0xBA},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0, msg::kKeyDown, 0x10},
      {SDLK_F13, SDL_SCANCODE_F13, 0, msg::kKeyDown, 0x7C},
  };
  // The rows differ in which field decides. Q on the scancode of A gives 'Q', so the keycode wins
  // for letters, while the Up keycode on the scancode of keypad 8 gives 0x68, so the scancode wins
  // there. Alt makes Return a system key, and F10 is one without Alt.
  for (const Case& c : cases) {
    auto out = TranslateKey(c.sym, c.sc, c.mod);
    ASSERT_EQ(out.size(), 1u) << c.sym;
    EXPECT_EQ(out[0].message, c.message) << c.sym;
    EXPECT_EQ(out[0].wParam, c.vk) << c.sym;
  }
}

// SDL keeps counting clicks in a fast run. Odd counts must become a press and even counts a double
// click, so four quick clicks give press, double, press, double.
TEST(InputEvents, ClickRunsAlternatePressAndDoubleClick) {
  EventAdapter a;
  std::vector<Message> out;
  for (Uint8 clicks : {1, 2, 3, 4}) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = clicks;
    e.button.x = 5;
    e.button.y = 7;
    a.Translate(e, nullptr, out);
  }
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].message, msg::kLButtonDown);
  EXPECT_EQ(out[1].message, msg::kLButtonDblClk);
  EXPECT_EQ(out[2].message, msg::kLButtonDown);
  EXPECT_EQ(out[3].message, msg::kLButtonDblClk);
  EXPECT_EQ(msg::PointY(out[0].lParam), 7);
}

// Expects the virtual pad to be the only joystick present: it is read as number 0, and number 1
// has to be missing.
TEST(InputEvents, VirtualJoystickReadsThroughSdl) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  // Two axes, four buttons and no hats.
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr);
  // Readings are unsigned, with SDL's range shifted up by 32768: -32768 becomes 0 and 32767
  // becomes 65535.
  SDL_JoystickSetVirtualAxis(pad, 0, -32768);
  SDL_JoystickSetVirtualAxis(pad, 1, 32767);
  // Buttons are reported as a bit mask, so button 2 alone reads as 1 << 2 = 4.
  SDL_JoystickSetVirtualButton(pad, 2, 1);
  JoystickReading r;
  ASSERT_TRUE(ReadJoystick(0, &r));
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 65535);
  EXPECT_EQ(r.buttons, 4u);
  EXPECT_FALSE(ReadJoystick(1, &r));  // only one device
  SDL_JoystickClose(pad);
  // After the detach the earlier successful read must not be repeated from a remembered device.
  SDL_JoystickDetachVirtual(index);
  EXPECT_FALSE(ReadJoystick(0, &r));
  // Comes before the subsystem is shut down, while SDL can still close joystick handles.
  CloseJoysticks();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
}  // namespace sorvin
