// The first two joysticks of the system, opened on demand; a device plugged in later is found
// at the next read.
#pragma once

#include <cstdint>

namespace sorvin {

struct JoystickReading {
  int32_t x = 32768, y = 32768;  // 0 .. 65535, centre 32768
  uint32_t buttons = 0;          // bit k = button k + 1, for buttons 1 to 4
};

// index 0 or 1; false when that device is not attached.
bool ReadJoystick(int index, JoystickReading* out);
// Closes the devices and the joystick subsystem (exit and tests).
void CloseJoysticks();

}  // namespace sorvin
