// Virtual-key codes for physical keys: letters and digits follow the layout's key symbols, as
// virtual keys do; every other key is named by its position (scan code).
#pragma once

#include <cstdint>

namespace sorvin {

// The key's code for an SDL scan code apart from letters and digits (0 when none); the keypad
// always reads as with Num Lock on.
uint32_t VirtualKeyFromScancode(int scancode);
// A scan code that produces the virtual key (0 when none).
int ScancodeFromVirtualKey(uint32_t vk);

}  // namespace sorvin
