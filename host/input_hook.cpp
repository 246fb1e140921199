// The input hook: the rules by which keyboard and mouse messages change the live tables.
#include "host/input_host.h"
#include "host/input_picture.h"
#include "host/input_record.h"
#include "host/input_state.h"
#include "host/settings_env.h"
#include "platform/messages.h"

namespace sorvin {
namespace {

// Runs parallel to kMapBits. The -1 is a placeholder, since kMapOwn means the key's own
// virtual-key code, which KeyDown and KeyUp put in its place.
constexpr int kMapCodes[] = {-1,         kInputCodeDecide, kInputCodeCancel, kInputCodeAux, kInputUp,
                             kInputDown, kInputRight,      kInputLeft,       kInputErase};
constexpr uint16_t kMapBits[] = {kMapOwn,  kMapDecide, kMapCancel, kMapAux,  kMapUp,
                                 kMapDown, kMapRight,  kMapLeft,   kMapErase};

// A decide or cancel press ends skipping, unless the scripts forced it.
void StopSkipping() {
  InputHost& h = GetInputHost();
  if (!h.IsForcedSkip()) h.SetSkipMode(0);
}

// Decide, cancel and aux go through the press filter; decide and cancel also end skipping.
void PressLogical(int code) {
  int32_t bit = code == kInputCodeDecide ? 1 : code == kInputCodeCancel ? 2 : 4;
  if (!PassPressFilter(bit)) return;
  if (code != kInputCodeAux) StopSkipping();
  PressCode(code);
}

void LeaveMouseModeFor(uint32_t vk) {
  TInputState& s = InputState();
  if (!s.stay_in_mouse_mode[vk]) s.live.mouse_mode = 0;
}

void KeyDown(uint32_t vk, LParam lp) {
  TInputState& s = InputState();
  LeaveMouseModeFor(vk);
  s.last_key = static_cast<int32_t>(vk);
  // Bit 30 of a key-down's lParam is set when the key was already down, so holding Caps Lock flips
  // the toggle once.
  bool repeat = (static_cast<uint32_t>(lp) & (1u << 30)) != 0;
  if (vk == 0x14 && !repeat) s.caps_toggle = !s.caps_toggle;
  if (!s.keys_locked) {
    // Shift+Tab gives code 129 and right, plain Tab 128 and left; the loop below then adds code 9
    // itself.
    if (vk == 0x09 && (s.key_map[0x09] & kMapOwn)) {
      PressCode(s.shift_held ? kInputShiftTab : kInputTab);
      PressCode(s.shift_held ? kInputRight : kInputLeft);
    }
    uint16_t word = s.key_map[vk];
    // A key may carry several bits: with the word 0x003, key 32 presses code 32 and then, through
    // the press filter, 130.
    for (size_t b = 0; b < std::size(kMapBits); ++b) {
      if (!(word & kMapBits[b])) continue;
      int code = b == 0 ? static_cast<int>(vk) : kMapCodes[b];
      if (code == kInputCodeDecide || code == kInputCodeCancel || code == kInputCodeAux)
        PressLogical(code);
      else
        PressCode(code);
    }
  }
  InputHost& h = GetInputHost();
  // This sits outside the keys_locked test, so Shift and Ctrl can start skipping even while the
  // keys are locked.
  if (vk == 0x10 || vk == 0x11) {
    bool& held = vk == 0x10 ? s.shift_held : s.ctrl_held;
    // Saved on the first press only; auto-repeat would otherwise read the mode again after
    // skipping has been set.
    if (!held) s.remembered_auto = h.GetAutoMode();
    held = true;
    if (!h.IsForcedSkip()) h.SetSkipMode(vk == 0x10 ? 2 : (GetCtrlKeyDefSetting() ? 1 : 4));
  }
}

void KeyUp(uint32_t vk) {
  TInputState& s = InputState();
  LeaveMouseModeFor(vk);
  if (!s.keys_locked) {
    if (vk == 0x09 && (s.key_map[0x09] & kMapOwn)) {
      // Shift may have changed since the press, so the codes of both variants are cleared.
      for (int c : {kInputTab, kInputShiftTab, kInputRight, kInputLeft}) s.live.down[c] = 0;
    }
    uint16_t word = s.key_map[vk];
    for (size_t b = 0; b < std::size(kMapBits); ++b)
      if (word & kMapBits[b]) s.live.down[b == 0 ? static_cast<int>(vk) : kMapCodes[b]] = 0;
  }
  if (vk == 0x10 || vk == 0x11) {
    (vk == 0x10 ? s.shift_held : s.ctrl_held) = false;
    InputHost& h = GetInputHost();
    if (!h.IsForcedSkip()) h.SetSkipMode(s.remembered_auto ? 3 : 0);
    s.remembered_auto = false;
  }
}

void ReleaseButtons() {
  TInputState& s = InputState();
  s.live.down[kInputCodeDecide] = s.live.down[kInputCodeAux] = s.live.down[kInputCodeCancel] = 0;
}

// Every mouse move and button message: off the picture the buttons go up; a real movement
// brings the user back to mouse mode.
void TakePosition(LParam lp) {
  TInputState& s = InputState();
  int32_t x = msg::PointX(lp), y = msg::PointY(lp);
  if (!IsPointerOnPicture(x, y)) {
    ReleaseButtons();
    return;
  }
  // A message that repeats the last position is not a movement and leaves key mode on. prev_x and
  // prev_y follow the pointer in either mode, while live.x and live.y change only in mouse mode.
  if (!s.live.mouse_mode && (x != s.prev_x || y != s.prev_y)) {
    s.live.mouse_mode = 1;
    s.leave_tracking = true;
  }
  s.prev_x = x;
  s.prev_y = y;
  if (s.live.mouse_mode) {
    s.live.x = s.real_x = x;
    s.live.y = s.real_y = y;
  }
}

// Relies on the message numbers running left, right, middle, with the double click last in each
// button's group.
int ButtonCode(uint32_t m) {
  if (m <= msg::kLButtonDblClk) return kInputCodeDecide;
  return m <= msg::kRButtonDblClk ? kInputCodeCancel : kInputCodeAux;
}

}  // namespace

int32_t InputHook(Window*, uint32_t m, WParam w, LParam l) {
  TInputState& s = InputState();
  switch (m) {
    case msg::kKeyDown:
    case msg::kSysKeyDown:
      if (w == 0x12 && s.keys_locked) return 1;  // the menu must not open
      // The tables have one slot per input code, so virtual keys from 148 up are ignored.
      if (w < kInputCodeCount) {
        if (m == msg::kKeyDown)
          KeyDown(static_cast<uint32_t>(w), l);
        else if (w == 0x10)
          s.shift_held = true;  // Shift under Alt: only its state
      }
      return 0;
    case msg::kKeyUp:
    case msg::kSysKeyUp:
      if (w == 0x12 && s.keys_locked) return 1;
      if (w < kInputCodeCount) {
        if (m == msg::kKeyUp)
          KeyUp(static_cast<uint32_t>(w));
        else if (w == 0x10)
          s.shift_held = false;
      }
      return 0;
    case msg::kLButtonDown:
    case msg::kLButtonDblClk:
    case msg::kRButtonDown:
    case msg::kRButtonDblClk:
    case msg::kMButtonDown:
    case msg::kMButtonDblClk:
      GetInputHost().CaptureMouse(true);
      // The press comes before the position: off the picture TakePosition clears the buttons
      // again, so the press does not stay down.
      PressLogical(ButtonCode(m));
      TakePosition(l);
      return 0;
    case msg::kLButtonUp:
    case msg::kRButtonUp:
    case msg::kMButtonUp:
      GetInputHost().CaptureMouse(false);
      s.live.down[ButtonCode(m - 1)] = 0;
      TakePosition(l);
      return 0;
    case msg::kMouseMove:
      TakePosition(l);
      return 0;
    case msg::kMouseWheel: {
      // The high word is signed: 0x0078 is 120, wheel up, and 0xFF88 is -120, wheel down. Only the
      // time is stamped, as no release message follows.
      auto delta = static_cast<int16_t>((w >> 16) & 0xFFFF);
      if (delta > 0)
        s.live.time[kInputWheelUp] = InputClock();
      else if (delta < 0)
        s.live.time[kInputWheelDown] = InputClock();
      return 0;
    }
    case msg::kMouseLeave:
      s.leave_tracking = false;
      return 0;
    case msg::kSetFocus:
    case msg::kKillFocus:
      // Key-up messages go elsewhere while the window lacks focus, so a key held across the change
      // would otherwise stay down.
      for (uint8_t& d : s.live.down) d = 0;
      return 0;
    default:
      return 0;
  }
}

}  // namespace sorvin
