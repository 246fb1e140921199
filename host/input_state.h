// The input layer: keyboard and mouse messages become one table of input codes with a down flag
// and the time of the last press each, copied once per tick into the snapshot the scripts read.
// Times are VM-clock milliseconds; a press counts as an event for 60 ms after its stamp and as
// "down" for 15 ms. Main thread only.
#pragma once

#include <cstdint>

#include "host/input_codes.h"
#include "platform/window.h"

namespace sorvin {

// Installs InputHook at the first call; clears the live and snapshot tables, the key lock and
// the Caps Lock hold, switches the Caps Lock skip toggle off and sets joystick key mode 1. The
// mask, mouse mode, press filter and last key stay.
void ResetInput();
int32_t InputHook(Window* window, uint32_t message, WParam wParam, LParam lParam);
void SnapshotInput();
// The VM clock of the current tick, pushed each time the interpreter samples it: presses are
// stamped and aged by it. Until the first push the real clock serves.
void SetInputClock(int32_t ms);

// The snapshot press time when it lies less than 60 ms before now, else 0 (0 while masked);
// always clears the live press time, so the press does not reach the next snapshot.
int32_t TakeInputEvent(int code);
// TakeInputEvent of wheel up, wheel down and erase: bits 1, 2 and 4 of the ones pending.
int32_t TakeWheelAndErase();
// Held in the snapshot, or pressed less than 15 ms ago; 0 while masked.
int32_t IsInputDown(int code);

int32_t TakeLastKey();
void ClearLastKey();

// Bits 1 decide, 2 cancel, 4 aux: up to three further presses that follow the previous one by
// less than 350 ms are dropped.
void SetPressFilter(int32_t bits);
void InjectAuxPress();
// 1: Space gives erase; 0: decide; other values change nothing.
void SetSpaceErases(int32_t on);

// True when input was not masked before.
bool MaskInput();
void UnmaskInput();
// The mask flag, but 0 while a menu request is being handled.
int32_t IsInputMasked();

// True when this call locked the keys.
bool LockKeys();
void UnlockKeys();
bool AreKeysLocked();

int32_t GetMouseMode();
void SetMouseMode(int32_t flag);
// The snapshot position in front-buffer pixels.
int32_t GetMouseX();
int32_t GetMouseY();

// The Caps Lock skip switch. The engine owns the toggle: it starts from the keyboard's lock
// state and flips on each Caps Lock press; the keyboard light may disagree after a switch-off.
int32_t GetCapsLockState();
void SetCapsLock(int32_t on);
// The hold at a call depth (a return from the same depth releases it, whatever the thread).
void LockCapsLock(int32_t depth);
namespace input_detail {
extern int32_t g_caps_hold_depth;  // -1: none
}
// Inline: every script return calls it.
inline void UnlockCapsLock(int32_t depth) {
  if (input_detail::g_caps_hold_depth == depth) input_detail::g_caps_hold_depth = -1;
}
// The depth that holds it (-1: none).
const int32_t* CapsLockHoldDepth();

// Front-buffer point (mapped by the pushed picture placement); x = -10000 puts back the last real mouse
// position. The cursor stays.
void SetInputCursorPos(int32_t x, int32_t y);
void MoveCursorTo(int32_t x, int32_t y);
int32_t IsCursorInView();

// The signed key state of a virtual key while the window has the focus (negative when down).
int32_t GetAsyncKey(int32_t vk);

// Test aid: everything back to the start state, the hook forgotten.
void ResetInputForTesting();

}  // namespace sorvin
