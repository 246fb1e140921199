// Clickable regions: rectangles of the game screen, kept per script thread, with script
// handlers for entering, leaving and clicking; one poll per frame starts at most one handler.
// The polling frame's region words hold its own handlers and the keyboard selection.
#pragma once

#include <cstdint>

#include "vm/exec/script_thread.h"

namespace sorvin {

// Region words of a call frame.
enum TRegionWord : int {
  kRegionClickElsewhere = 0,
  kRegionCancel = 1,
  kRegionAux = 2,
  kRegionWheel = 3,
  kRegionSelection = 4,   // 1-based list position, 0 = none
  kRegionRemembered = 5,  // likewise
};

struct TClickRegion {
  int32_t id;
  int32_t x, y, w, h;  // front-buffer pixels
  uint32_t enter, leave, click;
  int32_t state;  // 0 idle, 1 hovered, 2 clicked
  int32_t depth;  // call depth at registration
  int32_t hot_key;
  bool hot_selected;
  TClickRegion* next;
};

// Appends at the tail of the thread's list (state 0, the thread's current depth).
void AddClickRegion(TScriptThread& t, const TClickRegion& region);
void FreeClickRegions(TScriptThread& t);
TClickRegion* ClickRegions(TScriptThread& t);

// region_clear on the current thread and frame.
void ClearRegionsForPoll();
// One poll of the current thread and frame; may open one handler frame.
void PollClickRegions();

}  // namespace sorvin
