/*
 * Records mouse button messages in a window hook and reports them to script handlers when a poll
 * runs. The hook changes the current record and the pointer capture but calls no handler. The poll
 * compares that record with the copy saved by the previous poll to find presses, drag starts and
 * movement, then saves it anew. StartMouseEvents resets both records and adds the hook, so it has
 * to come before the polls.
 */
#include "vm/input/mouse_events.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/input_host.h"
#include "host/input_state.h"
#include "host/main_window.h"
#include "host/settings_env.h"
#include "platform/clock_diff.h"
#include "platform/input_devices.h"
#include "vm/exec/handler_calls.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

constexpr int32_t kDragDistance = 8;
constexpr int32_t kClickMs = 250;
constexpr int32_t kFirstMoveOffset = 999;

TMouseEventState g_cur, g_prev;
uint32_t g_poll = 0, g_move = 0, g_wheel = 0;
uint32_t g_button_handlers[2][kMouseButtonHandlers] = {};
bool g_hooked = false;

int32_t NowMs32() { return static_cast<int32_t>(GetInputHost().RealMs()); }
int32_t Since(int32_t t) { return ClockDiffMs(NowMs32(), t); }

// The pointer is confined to the game picture while a button is held; the picture is the
// client area at the game's own size.
void Confine() { ClipCursorToClient(0, 0, GetClientWidthSetting(), GetClientHeightSetting()); }

void Release() {
  GetInputHost().CaptureMouse(false);
  ClipCursorToClient(0, 0, 0, 0);
}

void Press(int b, LParam l, bool double_click) {
  TMouseButtonState& s = g_cur.button[b];
  GetInputHost().CaptureMouse(true);
  Confine();
  int32_t now = NowMs32();
  s.down = 1;
  // A double click stamps its own field, which the poll tests first, so the pending single click
  // is replaced and not reported as well.
  if (double_click)
    s.double_time = now;
  else
    s.press_time = now;
  s.click_state = double_click ? 1 : 0;
  s.press_x = msg::PointX(l);
  s.press_y = msg::PointY(l);
  s.unresolved[0] = s.unresolved[1] = now;
  // Holding both buttons cancels them: the next poll sees the flag and discards both. With the
  // down flags cleared, the later releases do nothing in Up beyond freeing the pointer.
  if (g_cur.button[0].down && g_cur.button[1].down) {
    GetInputHost().CaptureMouse(false);
    g_cur.both = 1;
    g_cur.button[0].down = g_cur.button[1].down = 0;
  }
}

void Up(int b) {
  // Comes before the down check, so the pointer is also freed after a two-button cancel, when the
  // flag is already clear.
  Release();
  TMouseButtonState& s = g_cur.button[b];
  if (!s.down) return;
  s.down = 0;
  // After a plain press the stamps stay, and the poll still has to report the click. Only the
  // release of a double click drops them here.
  if (s.click_state == 1) {
    s.unresolved[0] = s.unresolved[1] = 0;
  } else if (s.click_state == 2) {
    s.release_time = NowMs32();
    s.click_state = 0;
  }
}

void PollButton(int b, int32_t x, int32_t y) {
  TMouseButtonState& s = g_cur.button[b];
  const TMouseButtonState& was = g_prev.button[b];
  const uint32_t* h = g_button_handlers[b];
  if (s.down && !was.down) CallScriptHandlerInts(h[kMousePress], {x, y});
  if (s.double_time) {
    CallScriptHandlerInts(h[kMouseDoubleClick], {x, y});
    s.press_time = s.unresolved[0] = s.unresolved[1] = s.double_time = 0;
  } else if (s.unresolved[0]) {
    int32_t moved = std::max(std::abs(x - s.press_x), std::abs(y - s.press_y));
    // A press is settled once the pointer is more than 8 pixels away or more than 250 ms have
    // passed: a drag if the button is still down, otherwise a click. Pressed at 1000 and released
    // at 1080, it is reported as a click by a poll at 1260, not at 1240. The wait leaves time for
    // a double click to arrive.
    if (moved > kDragDistance || Since(s.press_time) > kClickMs) {
      if (s.down)
        s.click_state = 2;
      else
        CallScriptHandlerInts(h[kMouseClick], {s.press_x, s.press_y});
      s.unresolved[0] = s.unresolved[1] = 0;
    }
  }
  if (s.click_state == 2) {
    // The start gets the press point, not the current one. Moves follow from the next poll on, in
    // each poll of the drag, even if the pointer rests.
    if (was.click_state != 2)
      CallScriptHandlerInts(h[kMouseDragStart], {s.press_x, s.press_y});
    else
      CallScriptHandlerInts(h[kMouseDragMove], {x, y});
  }
  // Up sets this stamp only when a poll had already turned the press into a drag, so short clicks
  // never get a drag end.
  if (s.release_time) {
    CallScriptHandlerInts(h[kMouseDragEnd], {x, y});
    s.press_time = s.release_time = s.click_state = 0;
  }
}

void ClearButtons(TMouseEventState& st) {
  std::memset(st.button, 0, sizeof st.button);
  st.both = 0;
}

}  // namespace

void StartMouseEvents(uint32_t poll, uint32_t move, uint32_t wheel) {
  g_poll = poll;
  g_move = move;
  g_wheel = wheel;
  g_cur = g_prev = TMouseEventState{};
  g_cur.x = GetMouseX();
  g_cur.y = GetMouseY();
  // Makes the previous position differ from the present one, so the first poll calls the move
  // handler even for a resting pointer.
  g_prev.x = g_cur.x - kFirstMoveOffset;
  g_prev.y = g_cur.y - kFirstMoveOffset;
  // A restart while the hook is on refreshes the records without adding it twice.
  if (!g_hooked) AddWindowHook(MouseEventHook);
  g_hooked = true;
}

void EndMouseEvents() {
  if (g_hooked) RemoveWindowHook(MouseEventHook);
  g_hooked = false;
  Release();
}

void SetMouseButtonHandlers(int button, const uint32_t (&handlers)[kMouseButtonHandlers]) {
  std::copy(std::begin(handlers), std::end(handlers), g_button_handlers[button]);
}

int32_t MouseEventHook(Window*, uint32_t m, WParam, LParam l) {
  switch (m) {
    case msg::kLButtonDown:
      Press(0, l, false);
      break;
    case msg::kRButtonDown:
      Press(1, l, false);
      break;
    // Windows sends this in place of the second button-down message, so it must mark the button as
    // down too.
    case msg::kLButtonDblClk:
      Press(0, l, true);
      break;
    case msg::kRButtonDblClk:
      Press(1, l, true);
      break;
    case msg::kLButtonUp:
      Up(0);
      break;
    case msg::kRButtonUp:
      Up(1);
      break;
    // A release lost to another window must not leave the pointer confined.
    case msg::kKillFocus:
      Release();
      break;
    default:
      break;
  }
  return 0;
}

void PollMouseEvents() {
  int32_t x = g_cur.x, y = g_cur.y;
  GetInputHost().CursorClientPos(&x, &y);
  g_cur.x = x;
  g_cur.y = y;
  if (g_wheel) {
    if (int32_t mask = TakeWheelAndErase()) CallScriptHandlerInts(g_wheel, {x, y, mask});
  }
  if (g_cur.both) {
    for (int b = 0; b < 2; ++b) {
      const TMouseButtonState& s = g_cur.button[b];
      // Only a button that was dragging at the last poll gets a cancel. The calls come before the
      // clearing, which would wipe the press point they pass.
      if (g_prev.button[b].click_state == 2)
        CallScriptHandlerInts(g_button_handlers[b][kMouseDragCancel], {s.press_x, s.press_y});
    }
    ClearButtons(g_cur);
    ClearButtons(g_prev);
  } else {
    PollButton(0, x, y);
    PollButton(1, x, y);
  }
  int32_t left = g_cur.button[0].down, right = g_cur.button[1].down;
  if (x != g_prev.x || y != g_prev.y) CallScriptHandlerInts(g_move, {x, y, left, right});
  CallScriptHandlerInts(g_poll, {x, y, left, right});
  // Saved last, since the comparisons above need the state of the previous poll.
  g_prev = g_cur;
  PushInt(0);
}

void ResetMouseEventsForTesting() {
  EndMouseEvents();
  g_cur = g_prev = TMouseEventState{};
  g_poll = g_move = g_wheel = 0;
  std::memset(g_button_handlers, 0, sizeof g_button_handlers);
}

const TMouseEventState& CurrentMouseEventState() { return g_cur; }

}  // namespace sorvin
