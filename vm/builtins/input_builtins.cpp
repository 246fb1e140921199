// Input waits and masks, the cursor and the screen mode.
#include "host/input_cursor.h"
#include "host/input_state.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/dispatch/builtin_host.h"
#include "vm/exec/script_thread.h"
#include "vm/exec/vm_clock.h"

namespace sorvin {
namespace {

// Bits 1, 2, 4 are the thread's pending decide, cancel and aux; 8, 16, 32 the wheel and erase
// events, which are taken.
int32_t PollInputMask() {
  TScriptThread* t = CurrentThread();
  int32_t mask = 0;
  if (t && t->pending_decide) mask |= 1;
  if (t && t->pending_cancel) mask |= 2;
  if (t && t->pending_aux) mask |= 4;
  return mask | TakeWheelAndErase() << 3;
}

void ClearPendingStamps() {
  if (TScriptThread* t = CurrentThread()) t->pending_decide = t->pending_cancel = t->pending_aux = 0;
}

// Polls again once the VM clock has reached the next millisecond.
bool PollDue(const TBuiltinCall& c) { return *c.wait_until == 0 || TimeWaitOver(*c.wait_until); }

int input_wait(TBuiltinCall& c) {
  if (*c.wait_until == 0) {
    // Only drops and yields: a taken event stays in this tick's snapshot, so a poll now would
    // report the dropped one, and a script looping on the result would never yield.
    TakeWheelAndErase();
    *c.wait_until = WaitTargetAfter(1);
    return kBuiltinWait;
  }
  if (!PollDue(c)) return kBuiltinWait;
  int32_t mask = PollInputMask();
  if (mask == 0) {
    *c.wait_until = WaitTargetAfter(1);
    return kBuiltinWait;
  }
  *c.wait_until = 0;
  ClearPendingStamps();
  return ReturnInt(c, mask);
}

int input_get(TBuiltinCall& c) { return ReturnInt(c, PollInputMask()); }

int input_release_wait(TBuiltinCall& c) {
  if (!PollDue(c)) return kBuiltinWait;
  for (int code : {kInputErase, kInputCodeAux, kInputCodeCancel, kInputCodeDecide}) {
    if (IsInputDown(code)) {
      *c.wait_until = WaitTargetAfter(1);
      return kBuiltinWait;
    }
  }
  *c.wait_until = 0;
  ClearPendingStamps();
  return ReturnInt(c, 0);
}

int input_lock(TBuiltinCall& c) {
  bool was_free = MaskInput();
  GetBuiltinHost().UpdateMenuState();
  return ReturnInt(c, was_free ? -1 : 0);
}

int input_unlock(TBuiltinCall& c) {
  UnmaskInput();
  GetBuiltinHost().UpdateMenuState();
  return ReturnInt(c, 0);
}

int mouse_in_view(TBuiltinCall& c) { return ReturnInt(c, IsCursorInView()); }

int cursor_show(TBuiltinCall& c) {
  int32_t was = IsCursorShown();
  if (ArgInt(c, 0) != 0)
    RestoreCursor();
  else
    HideCursor();
  return ReturnInt(c, was);
}

int mouse_set_pos(TBuiltinCall& c) {
  SetInputCursorPos(ArgInt(c, 0), ArgInt(c, 1));
  return ReturnInt(c, 0);
}

int mouse_move_cursor(TBuiltinCall& c) {
  MoveCursorTo(ArgInt(c, 0), ArgInt(c, 1));
  return ReturnInt(c, 0);
}

int fullscreen(TBuiltinCall& c) {
  if (HasArg(c, 0)) GetBuiltinHost().SetFullScreen(ArgInt(c, 0) != 0);
  return ReturnInt(c, GetBuiltinHost().IsFullScreen() ? 1 : 0);
}

constexpr TBuiltinRow kRows[] = {
    {0x008acbc0, "input_wait", TBuiltinKind::kInline, "", input_wait},
    {0x892e9b20, "input_get", TBuiltinKind::kInline, "", input_get},
    {0x1204d7e8, "input_release_wait", TBuiltinKind::kInline, "", input_release_wait},
    {0x60085fa4, "input_lock", TBuiltinKind::kInline, "", input_lock},
    {0x44bc7555, "input_unlock", TBuiltinKind::kInline, "", input_unlock},
    {0x3670b283, "mouse_in_view", TBuiltinKind::kInline, "", mouse_in_view},
    {0xab13be44, "cursor_show", TBuiltinKind::kInline, "i", cursor_show},
    {0xb84c9953, "mouse_set_pos", TBuiltinKind::kInline, "ii", mouse_set_pos},
    {0xd4590bd3, "mouse_move_cursor", TBuiltinKind::kInline, "ii", mouse_move_cursor},
    {0x62374297, "fullscreen", TBuiltinKind::kInline, "[i", fullscreen},
};

}  // namespace

const TBuiltinFamily kInputBuiltins{"input", kRows};

}  // namespace sorvin
