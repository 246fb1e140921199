/*
 * Keeps the input state in one record with two tables: a live one that presses are written to and
 * a snapshot that queries read. SnapshotInput copies live to snapshot, and TakeInputEvent clears
 * the live stamp so that a press is not copied again. Stamps and ages both come from InputClock,
 * and a stamp of 0 means no press. InputState sets the record up at first use; ResetInput installs
 * the message hook and clears the tables.
 */
#include "host/input_state.h"

#include <algorithm>
#include <cstring>

#include "host/input_host.h"
#include "host/input_joystick.h"
#include "host/input_picture.h"
#include "host/input_record.h"
#include "host/main_window.h"
#include "platform/clock.h"
#include "platform/clock_diff.h"

namespace sorvin {
namespace {

constexpr int32_t kEventMs = 60;
constexpr int32_t kDownMs = 15;
constexpr int32_t kFilterMs = 350;
constexpr int32_t kFilterPresses = 3;
constexpr int32_t kRealPosition = -10000;

TInputState g_state;
bool g_initialised = false;
int32_t g_clock = 0;
bool g_clock_pushed = false;

// Works on g_state directly: InputState would call back into here until g_initialised is set.
void InitState() {
  std::memset(&g_state, 0, sizeof g_state);
  g_state.live.mouse_mode = g_state.snap.mouse_mode = 1;
  input_detail::g_caps_hold_depth = -1;
  FillKeyMap(g_state.key_map, g_state.stay_in_mouse_mode);
  g_initialised = true;
}

int32_t Age(int32_t stamp) { return ClockDiffMs(InputClock(), stamp); }
bool ValidCode(int code) { return code >= 0 && code < kInputCodeCount; }

void ClearTables(TInputTables& t) {
  std::memset(t.down, 0, sizeof t.down);
  std::memset(t.time, 0, sizeof t.time);
}

}  // namespace

namespace input_detail {
int32_t g_caps_hold_depth = -1;
}  // namespace input_detail

int32_t InputClock() { return g_clock_pushed ? g_clock : static_cast<int32_t>(NowMs()); }

void SetInputClock(int32_t ms) {
  g_clock = ms;
  g_clock_pushed = true;
}

TInputState& InputState() {
  if (!g_initialised) InitState();
  return g_state;
}

void PressCode(int code) {
  TInputState& s = InputState();
  s.live.down[code] = 1;
  s.live.time[code] = InputClock();
}

// After a decide press and SetPressFilter(1), further decide presses 100 ms apart are swallowed
// three times and the fourth passes. A press that comes late or has another bit passes at once and
// ends the filter.
bool PassPressFilter(int32_t bit) {
  TInputState& s = InputState();
  int32_t now = InputClock();
  // Judged before filter_last is overwritten. Swallowed presses move that stamp too, so the gap is
  // measured from the previous press, passed or not.
  bool recent = s.filter_has_last && ClockDiffMs(now, s.filter_last) < kFilterMs;
  s.filter_last = now;
  s.filter_has_last = true;
  if ((s.filter_bits & bit) && s.filter_count > 0 && recent) {
    if (--s.filter_count == 0) s.filter_bits = 0;
    return false;
  }
  s.filter_bits = 0;
  return true;
}

void ResetInput() {
  TInputState& s = InputState();
  if (!s.hook_installed) {
    s.hook_installed = true;
    s.caps_toggle = GetInputHost().CapsLockToggledAtStart();
    AddWindowHook(InputHook);
  }
  ClearTables(s.live);
  ClearTables(s.snap);
  // Must come before SetCapsLock, which does nothing while a hold is set.
  input_detail::g_caps_hold_depth = -1;
  SetCapsLock(0);
  s.keys_locked = false;
  SetJoystickMode(1);
}

void SnapshotInput() {
  TInputState& s = InputState();
  // While masked, the snapshot loses its keys and stamps but keeps its old pointer position.
  if (IsInputMasked()) {
    ClearTables(s.snap);
    s.snap.mouse_mode = s.live.mouse_mode;
    s.snap_caps = 0;
    return;
  }
  s.snap = s.live;
  s.snap_caps = s.caps_toggle ? 1 : 0;
}

int32_t TakeInputEvent(int code) {
  if (!ValidCode(code)) return 0;
  TInputState& s = InputState();
  // Cleared even while masked, so the press is lost to later ticks. The snapshot keeps its stamp,
  // so a second call in the same tick can still see the press.
  s.live.time[code] = 0;
  int32_t t = s.snap.time[code];
  if (IsInputMasked() || t == 0) return 0;
  return Age(t) < kEventMs ? t : 0;
}

int32_t TakeWheelAndErase() {
  int32_t mask = 0;
  if (TakeInputEvent(kInputWheelUp)) mask |= 1;
  if (TakeInputEvent(kInputWheelDown)) mask |= 2;
  if (TakeInputEvent(kInputErase)) mask |= 4;
  return mask;
}

int32_t IsInputDown(int code) {
  if (!ValidCode(code) || IsInputMasked()) return 0;
  const TInputState& s = InputState();
  if (s.snap.down[code]) return 1;
  // Catches a tap released before the snapshot: stamped 1000, it still counts as down up to 1014.
  return s.snap.time[code] != 0 && Age(s.snap.time[code]) < kDownMs ? 1 : 0;
}

int32_t TakeLastKey() {
  int32_t k = InputState().last_key;
  InputState().last_key = 0;
  return k;
}

void ClearLastKey() { InputState().last_key = 0; }

void SetPressFilter(int32_t bits) {
  InputState().filter_bits = bits;
  InputState().filter_count = kFilterPresses;
}

// Sets a stamp but no down flag, so nothing has to release it.
void InjectAuxPress() {
  if (PassPressFilter(4)) InputState().live.time[kInputCodeAux] = InputClock();
}

void SetSpaceErases(int32_t on) {
  if (on == 1)
    InputState().key_map[0x20] = kMapOwn | kMapErase;
  else if (on == 0)
    InputState().key_map[0x20] = kMapOwn | kMapDecide;
}

// A flag, not a count: one UnmaskInput ends it, so a nested caller should unmask only if this
// returned true.
bool MaskInput() {
  bool was_free = !InputState().masked;
  InputState().masked = true;
  return was_free;
}

void UnmaskInput() { InputState().masked = false; }

int32_t IsInputMasked() { return InputState().masked && !GetInputHost().MenuRequestInProgress() ? 1 : 0; }

bool LockKeys() {
  bool was_free = !InputState().keys_locked;
  InputState().keys_locked = true;
  return was_free;
}

void UnlockKeys() { InputState().keys_locked = false; }
bool AreKeysLocked() { return InputState().keys_locked; }

int32_t GetMouseMode() { return InputState().snap.mouse_mode; }
// Written to both tables, or the next SnapshotInput would bring back the old mode.
void SetMouseMode(int32_t flag) { InputState().live.mouse_mode = InputState().snap.mouse_mode = flag; }
int32_t GetMouseX() { return PointerToPageX(InputState().snap.x); }
int32_t GetMouseY() { return PointerToPageY(InputState().snap.y); }

int32_t GetCapsLockState() { return InputState().snap_caps; }

void SetCapsLock(int32_t on) {
  TInputState& s = InputState();
  if (input_detail::g_caps_hold_depth != -1) return;
  bool state = s.caps_toggle && !IsInputMasked();
  if (state != (on != 0)) s.caps_toggle = !s.caps_toggle;
}

void LockCapsLock(int32_t depth) {
  InputState();  // the first use resets the hold; it must not undo this one
  // The first holder wins; a deeper call cannot replace its depth.
  if (input_detail::g_caps_hold_depth == -1) input_detail::g_caps_hold_depth = depth;
}

const int32_t* CapsLockHoldDepth() { return &input_detail::g_caps_hold_depth; }

void SetInputCursorPos(int32_t x, int32_t y) {
  TInputState& s = InputState();
  int32_t wx = s.real_x, wy = s.real_y;
  if (x != kRealPosition) {
    wx = PageToPointerX(x);
    wy = PageToPointerY(y);
  }
  s.live.x = s.snap.x = wx;
  s.live.y = s.snap.y = wy;
}

void MoveCursorTo(int32_t x, int32_t y) {
  SetInputCursorPos(x, y);
  GetInputHost().WarpCursor(InputState().live.x, InputState().live.y);
}

int32_t IsCursorInView() {
  if (!InputState().leave_tracking) return 0;
  int32_t x = 0, y = 0;
  return GetInputHost().CursorClientPos(&x, &y) && IsPointerOnPicture(x, y) ? 1 : 0;
}

int32_t GetAsyncKey(int32_t vk) {
  return GetInputHost().AsyncKeyState(static_cast<uint32_t>(std::clamp(vk, 0, 127)));
}

void ResetInputForTesting() {
  // Has to precede InitState, which zeroes hook_installed and with it the knowledge that the hook
  // is in the table.
  if (g_initialised && g_state.hook_installed) RemoveWindowHook(InputHook);
  InitState();
  g_clock_pushed = false;
  SetPicturePlacement(nullptr);
}

}  // namespace sorvin
