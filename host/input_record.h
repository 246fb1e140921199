// The input layer's one state record, shared by its source files only.
#pragma once

#include <cstdint>

#include "host/input_codes.h"

namespace sorvin {

struct TInputTables {
  uint8_t down[kInputCodeCount];
  int32_t time[kInputCodeCount];
  int32_t x, y;
  int32_t mouse_mode;
};

struct TInputState {
  TInputTables live;
  TInputTables snap;
  uint16_t key_map[kInputCodeCount];
  uint16_t stay_in_mouse_mode[kInputCodeCount];
  int32_t real_x, real_y;  // where the mouse really was when last taken
  int32_t prev_x, prev_y;  // the previous message's point
  int32_t snap_caps;
  int32_t last_key;
  int32_t filter_bits, filter_count, filter_last;
  bool filter_has_last;
  bool masked, keys_locked, leave_tracking;
  bool caps_toggle;
  bool shift_held, ctrl_held;
  bool remembered_auto;
  bool hook_installed;
};

TInputState& InputState();
// The pushed VM clock (the real clock before the first push).
int32_t InputClock();

// Sets the code down and stamps it with the tick's time.
void PressCode(int code);
// False when the press filter swallows a press of the bit (1 decide, 2 cancel, 4 aux).
bool PassPressFilter(int32_t bit);

}  // namespace sorvin
