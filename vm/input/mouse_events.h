// Raw mouse events for scripts: press, click, double click and drags per button, movement and
// the wheel, reported to script handlers by a poll. Positions are window client pixels (the
// game picture's own, whatever the window's scale); times are real milliseconds.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace sorvin {

enum TMouseHandler : int {
  kMousePress,
  kMouseClick,
  kMouseDoubleClick,
  kMouseDragStart,
  kMouseDragMove,
  kMouseDragEnd,
  kMouseDragCancel,
  kMouseButtonHandlers
};

struct TMouseButtonState {
  int32_t down, press_x, press_y, press_time;
  int32_t unresolved[2];  // stamps of a press not yet resolved into click or drag
  int32_t double_time, release_time;
  int32_t click_state;  // 0 none, 1 double click, 2 dragging
};

struct TMouseEventState {
  int32_t x, y;
  TMouseButtonState button[2];  // left, right
  int32_t both;
};

// mouse_event_start: the three handlers, fresh records at the current position, the hook on.
void StartMouseEvents(uint32_t poll, uint32_t move, uint32_t wheel);
// Removes the hook, releases the capture and the clip; the handlers stay.
void EndMouseEvents();
// button 0 left, 1 right; the seven handlers in TMouseHandler order.
void SetMouseButtonHandlers(int button, const uint32_t (&handlers)[kMouseButtonHandlers]);
int32_t MouseEventHook(Window* window, uint32_t message, WParam wParam, LParam lParam);
// One poll on the current frame: starts the due handlers as nested calls and pushes the extra
// 0 onto the frame that is current at the end.
void PollMouseEvents();

// Test aid: records, handlers and the hook back to the start.
void ResetMouseEventsForTesting();
const TMouseEventState& CurrentMouseEventState();

}  // namespace sorvin
