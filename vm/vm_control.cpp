/*
 * Routes the interpreter's state accesses through a set of function pointers that can be swapped
 * at run time. Calls such as SetVmState go through g_control, whose entries are lambdas over
 * g_defaults until SetVmControl replaces them.
 */
#include "vm/vm_control.h"

namespace sorvin {
namespace {

TVmControlDefaults g_defaults;

// The lambdas capture nothing, which lets them convert to plain function pointers; they reach
// g_defaults as a global.
TVmControl Defaults() {
  return TVmControl{
      [](int32_t s) { g_defaults.state = s; },
      [] { return g_defaults.state; },
      [] { return g_defaults.frame_counter; },
      [] { ++g_defaults.frame_requests; },
      [] { return g_defaults.no_update_on_wait0; },
      [] { g_defaults.leave = true; },
  };
}

TVmControl g_control = Defaults();

template <typename F>
void Take(F& field, F given, F fallback) {
  field = given ? given : fallback;
}

}  // namespace

void SetVmControl(const TVmControl& c) {
  // A null field takes the default, not the entry installed before: passing only get_state puts
  // the other five back to their defaults.
  TVmControl d = Defaults();
  Take(g_control.set_state, c.set_state, d.set_state);
  Take(g_control.get_state, c.get_state, d.get_state);
  Take(g_control.frame_counter, c.frame_counter, d.frame_counter);
  Take(g_control.request_frame, c.request_frame, d.request_frame);
  Take(g_control.no_update_on_wait0, c.no_update_on_wait0, d.no_update_on_wait0);
  Take(g_control.set_leave_flag, c.set_leave_flag, d.set_leave_flag);
}

void ResetVmControl() {
  g_control = Defaults();
  g_defaults = TVmControlDefaults{};
}

TVmControlDefaults& VmControlDefaults() { return g_defaults; }

void SetVmState(int32_t state) { g_control.set_state(state); }
int32_t GetVmState() { return g_control.get_state(); }
uint32_t GetFrameCounter() { return g_control.frame_counter(); }
void RequestFrameNow() { g_control.request_frame(); }
bool GetNoUpdateOnWait0Setting() { return g_control.no_update_on_wait0(); }
void SetLeaveFlag() { g_control.set_leave_flag(); }

}  // namespace sorvin
