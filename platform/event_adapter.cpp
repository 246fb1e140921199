/*
 * Turns one SDL event at a time into window messages appended to the caller's list. Key codes come
 * from the symbol or the scancode, and mouse positions are shifted up by the menu bar's height. A
 * file drop spans several calls: its names gather in drop_ and leave as one message when the drop
 * completes.
 */
#include "platform/event_adapter.h"

#include <SDL.h>

#include "platform/text_encoding.h"
#include "platform/vk_scancodes.h"
#include "platform/window.h"

namespace sorvin {
namespace {

// Buttons and modifiers come from SDL's current state, not from the event being translated.
WParam MouseKeyState() {
  WParam w = 0;
  uint32_t b = SDL_GetMouseState(nullptr, nullptr);
  if (b & SDL_BUTTON_LMASK) w |= msg::kMkLButton;
  if (b & SDL_BUTTON_RMASK) w |= msg::kMkRButton;
  if (b & SDL_BUTTON_MMASK) w |= msg::kMkMButton;
  SDL_Keymod mod = SDL_GetModState();
  if (mod & KMOD_SHIFT) w |= msg::kMkShift;
  if (mod & KMOD_CTRL) w |= msg::kMkControl;
  return w;
}

}  // namespace

uint32_t VirtualKeyFromSdl(int32_t k, int sc) {
  bool keypad = sc >= SDL_SCANCODE_KP_DIVIDE && sc <= SDL_SCANCODE_KP_PERIOD;
  // SDL's letter symbols are lower case and the codes upper case: SDLK_c lies 2 past SDLK_a and
  // gives 'C'. A layout whose digit row yields other symbols falls through to the scancode.
  if (!keypad && k >= SDLK_a && k <= SDLK_z) return 'A' + static_cast<uint32_t>(k - SDLK_a);
  if (!keypad && k >= SDLK_0 && k <= SDLK_9) return static_cast<uint32_t>(k);
  return VirtualKeyFromScancode(sc);
}

void EventAdapter::Translate(const SDL_Event& e, Window* w, std::vector<Message>& out) {
  auto add = [&](uint32_t m, WParam wp = 0, LParam lp = 0) { out.push_back(Message{w, m, wp, lp, nullptr}); };
  auto point = [&](int x, int y) { return msg::MakePointLParam(x, y - menu_bar_height_); };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      uint32_t key = VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
      if (!key) return;
      bool down = e.type == SDL_KEYDOWN;
      bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      // Alt combinations and F10 are system keys; auto-repeat stays a repeated key-down.
      bool sys = alt || key == vk::kF10;
      // The low bits hold a repeat count of 1, bit 29 means Alt is held, bit 30 that the key was
      // already down, and bit 31 a release. A plain auto-repeat gives 0x40000001, a release with
      // Alt 0xE0000001.
      uint32_t lp = 1;
      if (alt) lp |= 1u << 29;
      if (!down || e.key.repeat) lp |= 1u << 30;
      if (!down) lp |= 1u << 31;
      uint32_t m = down ? (sys ? msg::kSysKeyDown : msg::kKeyDown) : (sys ? msg::kSysKeyUp : msg::kKeyUp);
      add(m, key, static_cast<LParam>(lp));
      return;
    }
    case SDL_TEXTINPUT: {
      // One character message per CP932 byte, lead byte first; text without a CP932 form is dropped.
      auto text = Utf8ToCp932(e.text.text);
      if (!text) return;
      for (unsigned char c : *text) add(msg::kChar, c, 1);
      return;
    }
    case SDL_MOUSEMOTION:
      add(msg::kMouseMove, MouseKeyState(), point(e.motion.x, e.motion.y));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // The release and double-click codes are computed as base + 1 and base + 2, so each button's
      // three message values must stay consecutive in that order.
      uint32_t base;
      if (e.button.button == SDL_BUTTON_LEFT)
        base = msg::kLButtonDown;
      else if (e.button.button == SDL_BUTTON_RIGHT)
        base = msg::kRButtonDown;
      else if (e.button.button == SDL_BUTTON_MIDDLE)
        base = msg::kMButtonDown;
      else
        return;
      // Every second press of a run of clicks is a double click; a third is a plain press again.
      uint32_t m = !down ? base + 1 : (e.button.clicks % 2 == 0 ? base + 2 : base);
      add(m, MouseKeyState(), point(e.button.x, e.button.y));
      return;
    }
    case SDL_MOUSEWHEEL: {
      int steps = e.wheel.y;
      // A flipped wheel reports its steps reversed; negating them restores the usual direction.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (!steps) return;
      // Steps may be negative. The unsigned 16-bit form keeps the bit pattern but widens with
      // zeros, so the sign does not spread above the delta's own 16 bits.
      auto delta = static_cast<uint16_t>(static_cast<int16_t>(steps * msg::kWheelDelta));
      add(msg::kMouseWheel, (static_cast<WParam>(delta) << 16) | MouseKeyState(),
          point(e.wheel.mouseX, e.wheel.mouseY));
      return;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The size is that of the game area: a 640 x 500 window with a 20-pixel bar reports 640
          // x 480.
          add(msg::kSize, msg::kSizeRestored,
              msg::MakePointLParam(e.window.data1, e.window.data2 - menu_bar_height_));
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          add(msg::kSize, msg::kSizeMinimized, 0);
          break;
        case SDL_WINDOWEVENT_MAXIMIZED:
          add(msg::kSize, msg::kSizeMaximized, 0);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          add(msg::kActivate, msg::kWaActive);
          add(msg::kSetFocus);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          add(msg::kActivate, msg::kWaInactive);
          add(msg::kKillFocus);
          break;
        case SDL_WINDOWEVENT_LEAVE:
          add(msg::kMouseLeave);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
          if (w) w->Invalidate();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          add(msg::kClose);
          break;
        default:
          break;
      }
      return;
    case SDL_QUIT:  // an interrupt signal: ask as the close button does
      add(msg::kClose);
      return;
    case SDL_DROPBEGIN:
      // A fresh list also discards names left by a drop that never completed.
      drop_ = std::make_shared<DropList>();
      return;
    case SDL_DROPFILE: {
      // Names without a CP932 form cannot be opened by the engine and are left out.
      auto name = Utf8ToCp932(e.drop.file ? e.drop.file : "");
      // SDL leaves freeing the name to the receiver; this comes after the conversion has read it
      // and before the early return.
      SDL_free(e.drop.file);
      if (!name || name->empty()) return;
      if (drop_) {
        drop_->push_back(*name);
        return;
      }
      // A file outside a begin/complete pair gets its own message. WParam carries only a raw
      // pointer, so the message also holds the shared pointer that keeps the list alive.
      auto one = std::make_shared<DropList>(DropList{*name});
      out.push_back(Message{w, msg::kDropFiles, reinterpret_cast<WParam>(one.get()), 0, one});
      return;
    }
    case SDL_DROPCOMPLETE: {
      // Moving the list out ends the drop, so a later lone file is not added to it. A drop whose
      // names were all left out sends nothing.
      auto list = std::move(drop_);
      if (list && !list->empty())
        out.push_back(Message{w, msg::kDropFiles, reinterpret_cast<WParam>(list.get()), 0, list});
      return;
    }
    default:
      return;
  }
}

}  // namespace sorvin
