/*
 * Turns stick and button changes on one or two pads into simulated key presses and releases.
 * PollJoystick packs a pad into a six-bit mask, SendChanges compares it with the mask of the poll
 * before, and the keys go out through the input host. Device and key mode choose the pads read and
 * the key table used. A window hook holds keys back without focus or with a menu open, and a
 * failed read of the main pad turns polling off.
 */
#include "host/input_joystick.h"

#include <bitset>

#include "host/input_host.h"
#include "host/main_window.h"
#include "host/settings_registry.h"
#include "platform/exit.h"

namespace sorvin {
namespace {

constexpr uint32_t kMenuSelect = 0x011F;
constexpr uint32_t kPollMs = 10;
// About one sixth and five sixths of the range, so a stick must go two thirds of the way out: x =
// 10000 is left, x = 20000 still centred.
constexpr int32_t kAxisLow = 10922;
constexpr int32_t kAxisHigh = 54612;
constexpr int32_t kMenuJoystick = 40039;

struct TJoystick {
  int32_t use = 0;
  int32_t device = -1;
  int32_t kept = -1;  // off until the game's setting chooses a pad
  int32_t key_mode = 1;
  uint32_t last_poll = 0;
  bool polled = false;
  uint32_t prev[2] = {0, 0};
  bool hooked = false;
  bool exit_registered = false;
  bool suppressed = false;
  std::bitset<256> pressed;  // simulated keys sent down and not yet released
};

TJoystick g_joy;

// Bits in the order their key events go out: button 1/3, button 2/4, up, down, left, right.
constexpr uint32_t kBitOrder[] = {1, 2, 0x10, 0x20, 4, 8};
constexpr uint32_t kModeOneKeys[] = {0x1B, 0x0D, 0x26, 0x28, 0x25, 0x27};
constexpr uint32_t kSecondPadKeys[] = {0x27, 0x25, 0x68, 0x62, 0x64, 0x66};
constexpr uint32_t kFirstPadKeys[] = {'Z', 'X', 'I', 'M', 'J', 'L'};
// Must hold every key of the three tables above; one left out would stay down after a change of
// key mode.
constexpr uint32_t kReleaseOrder[] = {0x1B, 0x0D, 0x26, 0x28, 0x25, 0x27, 0x68, 0x62,
                                      0x64, 0x66, 'Z',  'X',  'I',  'M',  'J',  'L'};

// Called again at each due poll. A fresh hook starts unmuted with an empty mask, so a button
// already held goes out as a new press.
void Hook() {
  if (!g_joy.hooked) {
    AddWindowHook(JoystickFocusHook);
    g_joy.hooked = true;
    g_joy.suppressed = false;
    g_joy.prev[0] = 0;
  }
  if (!g_joy.exit_registered) {
    AtExit(UnhookJoystick);
    g_joy.exit_registered = true;
  }
}

bool ReadBits(int index, uint32_t* bits) {
  int32_t x = 0, y = 0;
  uint32_t buttons = 0;
  if (!GetInputHost().ReadJoystick(index, &x, &y, &buttons)) return false;
  uint32_t b = 0;
  if (buttons & 0x5) b |= 1;
  if (buttons & 0xA) b |= 2;
  if (x < kAxisLow) b |= 4;
  if (x > kAxisHigh) b |= 8;
  if (y < kAxisLow) b |= 0x10;
  if (y > kAxisHigh) b |= 0x20;
  *bits = b;
  return true;
}

void SendKey(uint32_t vk, bool down) {
  GetInputHost().PostKey(vk, down);
  g_joy.pressed[vk] = down;
}

// Key events for the bits that changed; the state is kept even while no key may be sent.
void SendChanges(uint32_t& prev, uint32_t bits, const uint32_t (&keys)[6]) {
  uint32_t changed = prev ^ bits;
  prev = bits;
  if (g_joy.suppressed) return;
  for (int k = 0; k < 6; ++k)
    if (changed & kBitOrder[k]) SendKey(keys[k], (bits & kBitOrder[k]) != 0);
}

void TurnOff() {
  g_joy.device = g_joy.kept = -1;
  UnhookJoystick();
}

}  // namespace

void SetJoystickUse(int32_t use) {
  g_joy.use = use;
  WriteEngineRegInt("JoyUse", use);
  GetInputHost().CheckMenuItem(kMenuJoystick, use != 0);
  if (use == 0)
    SetJoystickDevice(-1);
  else if (use == 1)
    SetJoystickDevice(0);
  else if (use == 2)
    SetJoystickDevice(2);
}

int32_t GetJoystickUse() { return g_joy.use; }

void SetJoystickDevice(int32_t kind) {
  if (kind == 0 || kind == 1)
    g_joy.device = kind;
  else if (kind == 2)
    g_joy.device = -2;
  else
    g_joy.device = -1;
  g_joy.kept = g_joy.device;
  if (g_joy.device == -1)
    UnhookJoystick();
  else
    Hook();
}

// Mode 2 takes both pads even when the setting is off; any other mode brings back the kept device.
void SetJoystickMode(int32_t mode) {
  g_joy.key_mode = mode;
  g_joy.device = mode == 2 ? -2 : g_joy.kept;
  if (g_joy.suppressed) return;
  // Only keys this layer sent down are released: nothing goes out without a pad.
  for (uint32_t vk : kReleaseOrder)
    if (g_joy.pressed[vk]) SendKey(vk, false);
}

void PollJoystick() {
  if (g_joy.device == -1) return;
  uint32_t now = GetInputHost().RealMs();
  // Unsigned subtraction stays right when the clock wraps: now 5 and last_poll 0xFFFFFFFB give 10.
  if (g_joy.polled && now - g_joy.last_poll < kPollMs) return;
  g_joy.polled = true;
  g_joy.last_poll = now;
  Hook();
  // If the second pad cannot be read, device falls to 0 but kept does not change, so a later mode
  // change can bring the pad back.
  if (g_joy.key_mode == 2 && g_joy.device == -2) {
    uint32_t second = 0;
    if (ReadBits(1, &second))
      SendChanges(g_joy.prev[1], second, kSecondPadKeys);
    else
      g_joy.device = 0;
  }
  int only = g_joy.device == 1 ? 1 : 0;
  uint32_t bits = 0;
  if (!ReadBits(only, &bits)) {
    TurnOff();
    return;
  }
  if (g_joy.key_mode == 2) {
    SendChanges(g_joy.prev[0], bits, kFirstPadKeys);
    return;
  }
  uint32_t second = 0;
  // Both pads act as one here; an unreadable second pad adds nothing and is tried again next time.
  if (g_joy.device == -2 && ReadBits(1, &second)) bits |= second;
  SendChanges(g_joy.prev[0], bits, kModeOneKeys);
}

// In a menu-select message a high word of 0xFFFF means the menu has closed, which lets keys out
// again.
int32_t JoystickFocusHook(Window*, uint32_t message, WParam w, LParam) {
  if (message == msg::kSetFocus)
    g_joy.suppressed = false;
  else if (message == msg::kKillFocus)
    g_joy.suppressed = true;
  else if (message == kMenuSelect)
    g_joy.suppressed = ((w >> 16) & 0xFFFF) != 0xFFFF;
  return 0;
}

void UnhookJoystick() {
  if (!g_joy.hooked) return;
  RemoveWindowHook(JoystickFocusHook);
  g_joy.hooked = false;
}

int32_t GetJoystickDeviceForTesting() { return g_joy.device; }

void ResetJoystickForTesting() {
  UnhookJoystick();
  bool registered = g_joy.exit_registered;
  g_joy = TJoystick{};
  // The exit handler stays registered, so its flag must outlive the reset or Hook would register
  // it twice.
  g_joy.exit_registered = registered;
}

}  // namespace sorvin
