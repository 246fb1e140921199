// Input codes: virtual keys below 148 that the key map gives their own code, and the logical
// codes above them.
#pragma once

#include <cstdint>

namespace sorvin {

constexpr int kInputCodeCount = 148;
constexpr int kInputWheelUp = 33;    // shared with Page Up
constexpr int kInputWheelDown = 34;  // shared with Page Down
constexpr int kInputTab = 128;
constexpr int kInputShiftTab = 129;
constexpr int kInputCodeDecide = 130;
constexpr int kInputCodeCancel = 131;
constexpr int kInputUp = 132;
constexpr int kInputDown = 133;
constexpr int kInputRight = 134;
constexpr int kInputLeft = 135;
constexpr int kInputCodeAux = 136;
constexpr int kInputErase = 147;

// Key map word bits.
constexpr uint16_t kMapOwn = 0x001, kMapDecide = 0x002, kMapCancel = 0x004, kMapUp = 0x008, kMapDown = 0x010,
                   kMapRight = 0x020, kMapLeft = 0x040, kMapAux = 0x080, kMapErase = 0x100;

// The key map's words and the stay-in-mouse-mode flags as at start (Space gives decide).
void FillKeyMap(uint16_t map[kInputCodeCount], uint16_t stay[kInputCodeCount]);

}  // namespace sorvin
