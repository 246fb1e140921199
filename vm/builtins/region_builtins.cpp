// The mouse position and buttons, clickable regions and mouse events.
#include "host/input_state.h"
#include "vm/dispatch/builtin_dispatch.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/input/click_regions.h"
#include "vm/input/mouse_events.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

// Scripts read the mouse directly or set up regions and handlers that a later poll acts on.
// Regions go to the current thread, the handlers for clicks elsewhere, cancel, aux and wheel go to
// the current call frame, and mouse-event codes go to the mouse event module. Setup therefore
// comes before region_poll or mouse_event_poll. Code turns a missing optional argument into 0, so
// short calls are valid.
uint32_t Code(const TBuiltinCall& c, int k) { return static_cast<uint32_t>(ArgIntOr(c, k, 0)); }

int mouse_get_x(TBuiltinCall& c) { return ReturnInt(c, GetMouseX()); }
int mouse_get_y(TBuiltinCall& c) { return ReturnInt(c, GetMouseY()); }

int input_get_buttons(TBuiltinCall& c) {
  // Each input has its own bit, so several can be reported together: decide held during a wheel-up
  // gives 1 | 8 = 9.
  int32_t mask = 0;
  if (IsInputDown(kInputCodeDecide)) mask |= 1;
  if (IsInputDown(kInputCodeCancel)) mask |= 2;
  if (IsInputDown(kInputCodeAux)) mask |= 4;
  if (IsInputDown(kInputWheelUp)) mask |= 8;
  if (IsInputDown(kInputWheelDown)) mask |= 16;
  return ReturnInt(c, mask);
}

int region_clear(TBuiltinCall& c) {
  ClearRegionsForPoll();
  return ReturnInt(c, 0);
}

int region_add(TBuiltinCall& c) {
  // With no current thread there is nowhere to keep the region; it is dropped and the script still
  // gets 0.
  if (TScriptThread* t = CurrentThread()) {
    TClickRegion r{};
    r.id = ArgInt(c, 0);
    r.x = ArgInt(c, 1);
    r.y = ArgInt(c, 2);
    r.w = ArgInt(c, 3);
    r.h = ArgInt(c, 4);
    r.enter = Code(c, 5);
    r.leave = Code(c, 6);
    r.click = Code(c, 7);
    r.hot_key = ArgIntOr(c, 8, 0);
    AddClickRegion(*t, r);
  }
  return ReturnInt(c, 0);
}

int region_set_handlers(TBuiltinCall& c) {
  // These handlers belong to the calling frame and not to the thread, unlike the regions
  // themselves.
  if (TCallFrame* f = CurrentFrame()) {
    f->region[kRegionClickElsewhere] = ArgInt(c, 0);
    f->region[kRegionCancel] = ArgInt(c, 1);
    // Leaving out the last two arguments writes 0 over them, so a two-argument call also removes
    // aux and wheel handlers set earlier in the same frame.
    f->region[kRegionAux] = ArgIntOr(c, 2, 0);
    f->region[kRegionWheel] = ArgIntOr(c, 3, 0);
  }
  return ReturnInt(c, 0);
}

// Self-managing: the result takes the place of the arguments before a handler frame opens
// above the caller; the handler's own result then lands on the caller as well.
int region_poll(TBuiltinCall& c) {
  PushInt(0);
  DropBuiltinArgs(c.base, StackTop(), c.discard);
  PollClickRegions();
  // The result is already on the stack, so this returns the bare status; going through ReturnInt
  // would supply a second result.
  return kBuiltinDone;
}

// Keeps the order of region_poll: the result is pushed and the arguments dropped before polling
// starts.
int mouse_event_poll(TBuiltinCall& c) {
  PushInt(0);
  DropBuiltinArgs(c.base, StackTop(), c.discard);
  PollMouseEvents();
  return kBuiltinDone;
}

int mouse_event_start(TBuiltinCall& c) {
  StartMouseEvents(Code(c, 0), Code(c, 1), Code(c, 2));
  return ReturnInt(c, 0);
}

int mouse_event_end(TBuiltinCall& c) {
  EndMouseEvents();
  return ReturnInt(c, 0);
}

// Reads the full number of handlers whatever the argument count, so a short call replaces the
// whole set for that button and fills the rest with 0.
int SetButton(TBuiltinCall& c, int button) {
  uint32_t h[kMouseButtonHandlers];
  for (int k = 0; k < kMouseButtonHandlers; ++k) h[k] = Code(c, k);
  SetMouseButtonHandlers(button, h);
  return ReturnInt(c, 0);
}

int mouse_event_left(TBuiltinCall& c) { return SetButton(c, 0); }
int mouse_event_right(TBuiltinCall& c) { return SetButton(c, 1); }
int mouse_event_nop(TBuiltinCall& c) { return ReturnInt(c, 0); }

constexpr auto kN = TBuiltinKind::kNormal;
constexpr auto kS = TBuiltinKind::kSelfManaging;
// The kind must match how a handler leaves the stack: the two polls that push their own result are
// kS, and those that end in ReturnInt are kN.
constexpr TBuiltinRow kRows[] = {
    {0xefd49bc9, "mouse_get_x", kN, "", mouse_get_x},
    {0x72db7abf, "mouse_get_y", kN, "", mouse_get_y},
    {0x2075c300, "input_get_buttons", kN, "", input_get_buttons},
    {0x4e1eb9d0, "region_clear", kN, "", region_clear},
    {0xf8d18340, "region_add", kN, "iiiiiiii[i", region_add},
    {0xa7c6e918, "region_set_handlers", kN, "ii[ii", region_set_handlers},
    {0x3a3bfb29, "region_poll", kS, "", region_poll},
    {0xa909a32a, "mouse_event_start", kN, "[iii", mouse_event_start},
    {0xaf6571ab, "mouse_event_end", kN, "", mouse_event_end},
    {0xad0f8767, "mouse_event_poll", kS, "", mouse_event_poll},
    {0x163c0878, "mouse_event_left", kN, "[iiiiiii", mouse_event_left},
    {0xd215e29a, "mouse_event_right", kN, "[iiiiiii", mouse_event_right},
    {0x50846ad3, "mouse_event_nop", kN, "*", mouse_event_nop},
};

}  // namespace

const TBuiltinFamily kRegionBuiltins{"regions", kRows};

}  // namespace sorvin
