/*
 * Turns mouse, wheel and key input into script handler calls for a per-thread linked list of
 * rectangles. A poll takes the pending input, lets keys move the cursor in keyboard mode, then
 * tries wheel, decide, cancel, aux, leave and enter, stopping at the first step that reports it
 * acted. A region goes from state 0 to 1 on enter, to 2 on a decide and back to 0 on leave. The
 * selection lives in the polling frame as a list position, so it is only meaningful while the list
 * keeps its order.
 */
#include "vm/input/click_regions.h"

#include <algorithm>
#include <cstdlib>

#include "host/input_host.h"
#include "host/input_state.h"
#include "vm/exec/handler_calls.h"

namespace sorvin {
namespace {

constexpr int32_t kRealPosition = -10000;
// Starting value of the nearest-region search, so a region 9999 pixels or more away along the axis
// is not chosen.
constexpr int32_t kNoDistance = 9999;
constexpr int32_t kSecondPassMargin = 16;

enum TDir { kNone, kUp, kDown, kLeft, kRight };

TDir DirectionOf(int32_t key) {
  switch (key) {
    case 0x26:
    case 0x68:
      return kUp;
    case 0x28:
    case 0x62:
      return kDown;
    case 0x25:
    case 0x64:
      return kLeft;
    case 0x27:
    case 0x66:
      return kRight;
    default:
      return kNone;
  }
}

// Compared in 64 bits: script rectangles may reach past the int range.
bool Contains(const TClickRegion& r, int32_t px, int32_t py) {
  // The right and bottom edges are outside: x 10 with w 5 covers 10 to 14, and a zero or negative
  // size contains nothing.
  return px >= r.x && px < int64_t{r.x} + r.w && py >= r.y && py < int64_t{r.y} + r.h;
}

struct TPoll {
  TScriptThread& t;
  TCallFrame& f;
  int32_t px, py;
};

// Counting starts at 1, so position 0 or one past the end gives null, meaning no selection.
TClickRegion* At(TScriptThread& t, int32_t position) {
  int32_t k = 1;
  for (TClickRegion* r = ClickRegions(t); r; r = r->next, ++k)
    if (k == position) return r;
  return nullptr;
}

int32_t PositionOf(TScriptThread& t, const TClickRegion* region) {
  int32_t k = 1;
  for (TClickRegion* r = ClickRegions(t); r; r = r->next, ++k)
    if (r == region) return k;
  return 0;
}

// Updates the poll's own position as well as the input cursor, so the leave and enter steps of the
// same poll already act on the new place.
void MoveTo(TPoll& p, const TClickRegion& r) {
  p.px = static_cast<int32_t>(r.x + int64_t{r.w} / 2);
  p.py = static_cast<int32_t>(r.y + int64_t{r.h} / 2);
  SetInputCursorPos(p.px, p.py);
}

bool CallRegion(uint32_t handler, const TClickRegion& r) {
  return CallScriptHandlerInts(handler, {r.id, r.x, r.y, r.w, r.h});
}

// The nearest region with a hot key beyond the selection in the direction.
TClickRegion* Navigate(TScriptThread& t, const TClickRegion& s, TDir dir) {
  bool vertical = dir == kUp || dir == kDown;
  bool forward = dir == kDown || dir == kRight;
  int64_t sp = vertical ? s.y : s.x;
  // The first pass wants regions lined up with the selection: the overlap across the axis must
  // exceed half of either extent. Going down from x 0, w 100, a region at x 40, w 100 overlaps by
  // 60 and passes; at x 60 it overlaps by 40 and fails. The second pass drops that test but wants
  // more than 16 pixels of advance, so from y 100 a region must start at 117 or lower.
  for (int pass = 1; pass <= 2; ++pass) {
    TClickRegion* best = nullptr;
    int64_t best_distance = kNoDistance;
    for (TClickRegion* r = ClickRegions(t); r; r = r->next) {
      if (!r->hot_key || r->id == s.id) continue;
      int64_t rp = vertical ? r->y : r->x;
      if (pass == 1) {
        int64_t a0 = vertical ? s.x : s.y, a1 = a0 + (vertical ? s.w : s.h);
        int64_t b0 = vertical ? r->x : r->y, b1 = b0 + (vertical ? r->w : r->h);
        int64_t overlap = std::min(a1, b1) - std::max(a0, b0);
        if (!(overlap * 2 > a1 - a0 || overlap * 2 > b1 - b0)) continue;
        if (forward ? rp <= sp : rp >= sp) continue;
      } else if (forward ? rp <= sp + kSecondPassMargin : rp >= sp - kSecondPassMargin) {
        continue;
      }
      // Only left or top edges along the axis are compared; at equal distance the earlier region
      // in the list wins.
      int64_t distance = std::llabs(rp - sp);
      if (distance != 0 && distance < best_distance) {
        best = r;
        best_distance = distance;
      }
    }
    if (best) return best;
  }
  return nullptr;
}

// Steps 3 to 5 of a poll in keyboard mode; true when a decide press is assumed.
bool KeyboardSteps(TPoll& p, int32_t key) {
  int32_t& sel = p.f.region[kRegionSelection];
  int32_t& remembered = p.f.region[kRegionRemembered];
  TClickRegion* s = At(p.t, sel);
  // Without a selection the key does not navigate in this poll. The remembered region is tried,
  // then the first one with a hot key; if there is none, both words become 0 and the cursor stays
  // put.
  if (!s) {
    sel = remembered;
    s = At(p.t, sel);
    for (TClickRegion* r = ClickRegions(p.t); r && !s; r = r->next)
      if (r->hot_key) s = r;
    sel = remembered = PositionOf(p.t, s);
    if (s) MoveTo(p, *s);
  } else if (TDir dir = DirectionOf(key); dir != kNone) {
    if (TClickRegion* w = Navigate(p.t, *s, dir)) {
      sel = remembered = PositionOf(p.t, w);
      MoveTo(p, *w);
    }
  }
  // A marked region supplies its hot key again while the cursor is on it, which turns one key
  // press into enter and then click. The first poll moves the cursor there and enters the region;
  // the next finds its state at 1 and assumes a decide. If another region must be left first, this
  // takes one poll more.
  if (key == 0) {
    for (TClickRegion* r = ClickRegions(p.t); r; r = r->next) {
      if (!r->hot_selected) continue;
      if (Contains(*r, p.px, p.py))
        key = r->hot_key;
      else
        r->hot_selected = false;
    }
  }
  bool assumed = false;
  // Regions without a hot key hold 0, so going on with key 0 would match them all.
  if (key == 0) return false;
  for (TClickRegion* r = ClickRegions(p.t); r; r = r->next) {
    if (r->hot_key != key) continue;
    sel = PositionOf(p.t, r);
    remembered = 0;
    MoveTo(p, *r);
    r->hot_selected = true;
    if (r->state != 0) assumed = true;
  }
  return assumed;
}

// A wheel turn ends the poll whether or not the handler call succeeds. With a handler set, pending
// up and down events are taken even when the wheel did not turn.
bool WheelStep(TPoll& p) {
  uint32_t handler = static_cast<uint32_t>(p.f.region[kRegionWheel]);
  if (!handler) return false;
  TakeInputEvent(kInputUp);
  TakeInputEvent(kInputDown);
  int32_t mask = TakeWheelAndErase();
  if (!mask) return false;
  CallScriptHandlerInts(handler, {p.px, p.py, mask});
  return true;
}

bool HandlerStep(TPoll& p, int word) {
  if (!CallScriptHandlerInts(static_cast<uint32_t>(p.f.region[word]), {p.px, p.py})) return false;
  SetInputCursorPos(kRealPosition, 0);
  return true;
}

bool DecideStep(TPoll& p) {
  for (TClickRegion* r = ClickRegions(p.t); r; r = r->next) {
    // Regions registered at a shallower call depth than the current one are passed over. After the
    // click the state is 2, so further decides go to the click-elsewhere handler until the region
    // is left and entered again.
    if (r->depth >= p.t.depth && r->state == 1) {
      r->state = 2;
      CallRegion(r->click, *r);
      SetInputCursorPos(kRealPosition, 0);
      return true;
    }
  }
  return HandlerStep(p, kRegionClickElsewhere);
}

bool LeaveStep(TPoll& p, bool mouse_mode) {
  for (TClickRegion* r = ClickRegions(p.t); r; r = r->next) {
    if ((r->state == 1 || r->state == 2) && !Contains(*r, p.px, p.py)) {
      // In keyboard mode the selection stays, so the direction keys keep their starting point.
      if (mouse_mode) p.f.region[kRegionSelection] = 0;
      r->state = 0;
      CallRegion(r->leave, *r);
      return true;
    }
  }
  return false;
}

// At most one region is entered at a time; where regions overlap, the first in the list that fits
// wins.
void EnterStep(TPoll& p) {
  for (TClickRegion* r = ClickRegions(p.t); r; r = r->next)
    if (r->state == 1 || r->state == 2) return;
  for (TClickRegion* r = ClickRegions(p.t); r; r = r->next) {
    if (r->depth >= p.t.depth && Contains(*r, p.px, p.py)) {
      int32_t position = PositionOf(p.t, r);
      p.f.region[kRegionSelection] = position;
      p.f.region[kRegionRemembered] = r->hot_key ? position : 0;
      r->state = 1;
      CallRegion(r->enter, *r);
      return;
    }
  }
}

}  // namespace

TClickRegion* ClickRegions(TScriptThread& t) { return static_cast<TClickRegion*>(t.click_regions); }

// The list owns a copy of the caller's record until FreeClickRegions. Adding at the tail keeps
// positions already stored in frames valid.
void AddClickRegion(TScriptThread& t, const TClickRegion& region) {
  auto* r = new TClickRegion(region);
  r->state = 0;
  r->depth = t.depth;
  r->hot_selected = false;
  r->next = nullptr;
  TClickRegion** tail = reinterpret_cast<TClickRegion**>(&t.click_regions);
  while (*tail) tail = &(*tail)->next;
  *tail = r;
}

void FreeClickRegions(TScriptThread& t) {
  TClickRegion* r = ClickRegions(t);
  while (r) {
    TClickRegion* next = r->next;
    delete r;
    r = next;
  }
  t.click_regions = nullptr;
}

void ClearRegionsForPoll() {
  TScriptThread* t = CurrentThread();
  if (!t) return;
  FreeClickRegions(*t);
  TCallFrame& f = t->frame();
  // The selection words are positions in the freed list and must go with it. The wheel handler is
  // kept.
  for (int w : {kRegionClickElsewhere, kRegionCancel, kRegionAux, kRegionSelection, kRegionRemembered})
    f.region[w] = 0;
  GetInputHost().SetSkipMode(0);
  TakeInputEvent(kInputWheelUp);
  TakeInputEvent(kInputWheelDown);
  ClearLastKey();
  LockCapsLock(t->depth);
  SetMouseMode(1);
}

void PollClickRegions() {
  TScriptThread* t = CurrentThread();
  if (!t) return;
  TPoll p{*t, t->frame(), GetMouseX(), GetMouseY()};
  bool decide = t->pending_decide != 0, cancel = t->pending_cancel != 0, aux = t->pending_aux != 0;
  // Cleared before the steps run, so a press counts for this poll only, even if an earlier step
  // ends it.
  t->pending_decide = t->pending_cancel = t->pending_aux = 0;
  int32_t key = TakeLastKey();
  bool mouse_mode = GetMouseMode() != 0;
  if (mouse_mode) {
    // Old marks would otherwise repeat their hot key once keyboard mode returns.
    for (TClickRegion* r = ClickRegions(*t); r; r = r->next) r->hot_selected = false;
  } else if (KeyboardSteps(p, key)) {
    decide = true;
  }
  if (WheelStep(p)) return;
  if (decide && DecideStep(p)) return;
  if (cancel && HandlerStep(p, kRegionCancel)) return;
  if (aux && HandlerStep(p, kRegionAux)) return;
  if (LeaveStep(p, mouse_mode)) return;
  EnterStep(p);
}

}  // namespace sorvin
