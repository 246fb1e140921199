// The interpreter state that the built-ins change: the VM state word of the thread's turn, the
// frame counter and frame request of the tick, and the leave flag of the message step. The tick
// installs its own; until then these defaults keep the values here (tests read them back).
#pragma once

#include <cstdint>

namespace sorvin {

enum TVmStateWord : int32_t {
  kVmRunOn = 0,
  kVmYield = 1,
  kVmLoadRestart = 2,
  kVmTurnOver = 4,
  kVmRunEnded = 5,
};

struct TVmControl {
  void (*set_state)(int32_t state);
  int32_t (*get_state)();
  uint32_t (*frame_counter)();
  void (*request_frame)();  // the next tick composes a frame at once
  bool (*no_update_on_wait0)();  // the NOUPDATEONWAIT0 env setting
  void (*set_leave_flag)();  // the VM returns 5 at its next message step
};

// Fields left null keep the defaults.
void SetVmControl(const TVmControl& control);
// Restores the defaults and clears their stored values.
void ResetVmControl();

void SetVmState(int32_t state);
int32_t GetVmState();
uint32_t GetFrameCounter();
void RequestFrameNow();
bool GetNoUpdateOnWait0Setting();
void SetLeaveFlag();

// The default store, for tests: frame requests and leave flags seen since the reset.
struct TVmControlDefaults {
  int32_t state = 0;
  uint32_t frame_counter = 0;
  int32_t frame_requests = 0;
  bool no_update_on_wait0 = false;
  bool leave = false;
};
TVmControlDefaults& VmControlDefaults();

}  // namespace sorvin
