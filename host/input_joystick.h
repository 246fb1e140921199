// Up to two joysticks driven as simulated key presses. The device starts off: only
// SetJoystickUse (the game's setting) or a script's key mode 2 turns pads on.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace sorvin {

// 0 off, 1 first joystick, 2 both; stored and written to registry value JoyUse.
void SetJoystickUse(int32_t use);
int32_t GetJoystickUse();
// 0 first, 1 second, 2 both; anything else turns the joystick off.
void SetJoystickDevice(int32_t kind);
// 1: Esc, Enter and the arrows from the chosen pad; 2: both pads, the second as directions.
void SetJoystickMode(int32_t mode);
// Once per tick; reads the pads at most every 10 ms of real time.
void PollJoystick();
int32_t JoystickFocusHook(Window* window, uint32_t message, WParam wParam, LParam lParam);
void UnhookJoystick();

// -1 off, 0 first, 1 second, -2 both.
int32_t GetJoystickDeviceForTesting();
void ResetJoystickForTesting();

}  // namespace sorvin
