// One pass of the interpreter loop and the thread housekeeping between turns.
#include <cstring>

#include "host/input_joystick.h"
#include "host/input_state.h"
#include "platform/clock_diff.h"
#include "vm/dispatch/vm_host.h"
#include "vm/exec/exec.h"
#include "vm/exec/interpreter.h"
#include "vm/exec/skip_modes.h"
#include "vm/exec/vm_clock.h"
#include "vm/ops/opcodes.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

bool g_leave = false;
bool g_frame_due = false;
int32_t g_frame_counter = 0;
int32_t g_aggskip = -1;

int32_t Leave(int32_t state) {
  g_vm_state_word = state;
  return state;
}

// State 1: frames with an on-return target continue there, the others lose their position.
bool StartOnReturnTargets(TScriptThread& t) {
  // Targets are consumed as they are used. With depth 2 and a target only in frame 0, frames 2 and
  // 1 get null code and return as soon as they run, after which frame 0 continues at its target.
  bool any = false;
  for (int32_t d = 0; d <= t.depth; ++d) {
    TCallFrame& f = t.frames[d];
    if (f.return_target) {
      f.code = f.return_target;
      f.return_target = nullptr;
      f.wait_until = f.wait_aux = 0;
      any = true;
    } else {
      f.code = nullptr;
    }
  }
  return any;
}

void RestartOrFree(TScriptThread* t) {
  if (!t->restart) {
    FreeThread(t);
    return;
  }
  // ReserveStackSlots works on the current thread, so t is made current first; switching back
  // afterwards also rebuilds the value helpers' pointers.
  TScriptThread* previous = SwitchThread(t);
  ReserveStackSlots(2);
  // The new frame 0 starts above everything already on the stack: with a top of 12, slot 12 is
  // emptied and base and top become 13. The old values stay below it, and ResetThread can still
  // release them because it walks from slot 0.
  int32_t slot = t->frame().top;
  t->stack.slots[slot] = TValue{};
  uint8_t* restart = t->restart;
  t->depth = 0;
  std::memset(&t->frames[0], 0, sizeof t->frames[0]);
  t->frames[0].base = t->frames[0].top = slot + 1;
  t->frames[0].code = restart;
  t->state = kThreadRestarted;
  t->restart = nullptr;
  SwitchThread(previous);
}

// Returns 5 when no thread is left.
int32_t Housekeeping() {
  if (!PropagateThreadEnds()) return 0;
  static std::vector<TThreadRef> snap;
  SnapshotThreads(snap);
  if (snap.empty()) return kVmRunEnded;
  bool main_gone = false;
  for (const TThreadRef& ref : snap) {
    TScriptThread* t = IsThreadAlive(ref);
    if (!t) continue;
    switch (t->state) {
      case kThreadToFree:
        if (t->id == 0) main_gone = true;
        FreeThread(t);
        break;
      case kThreadEnding:
        if (t->id == 0) main_gone = true;
        if (StartOnReturnTargets(*t))
          t->state = kThreadOnReturn;
        else
          RestartOrFree(t);
        break;
      case kThreadOnReturnDone:
        RestartOrFree(t);
        break;
      default:
        break;
    }
  }
  // Once thread 0 has ended, even if it was restarted, the threads still running are marked as
  // ending and the next tick's housekeeping deals with them. A restarted thread is in state 4 and
  // is left alone.
  if (!main_gone) return 0;
  SnapshotThreads(snap);
  if (snap.empty()) return kVmRunEnded;
  for (const TThreadRef& ref : snap) {
    if (TScriptThread* t = IsThreadAlive(ref); t && t->state == kThreadRunning) t->state = kThreadEnding;
  }
  return 0;
}

int32_t AggSkip(VmHost& host) {
  if (g_aggskip < 0) {
    int32_t v = host.GetEnvInt("AGGSKIP", 0);
    // AGGSKIP 1, 2 and 3 or more give 2, 3 and 4, so one due frame in that many is composed while
    // skipping; 0 or less turns thinning off.
    g_aggskip = v <= 0 ? 0 : v == 1 ? 2 : v == 2 ? 3 : 4;
  }
  return g_aggskip;
}

// Returns 2 or 5 to leave, else 0.
int32_t FrameAndMessages(VmHost& host) {
  if (host.PaceFrame(g_frame_due)) {
    int32_t thin = AggSkip(host);
    bool compose = !IsForcedSkip() && (thin == 0 || !IsSkipping() || g_frame_counter % thin == 0);
    if (compose) host.ComposeFrame();
    // Counts skipped frames too: with thin 3, frames 0, 3 and 6 are composed, and a counter that
    // stood still at 1 would never reach 3.
    ++g_frame_counter;
    g_frame_due = false;
    host.UpdateMenuBarReveal();
  }
  PollJoystick();
  host.PumpMessages();
  if (host.GetUpdateLockCount() == 0) {
    host.NotifySystemMenu();
    if (host.ProcessMenuRequest() != 0) return kVmLoadRestart;
    if (g_leave) return kVmRunEnded;
  }
  return 0;
}

void TakeTarget(TScriptThread& t, int32_t d, uint8_t* target) {
  TCallFrame& f = t.frames[d];
  f.code = target;
  // Clearing all three targets lets a frame jump once per delivery: when decide and cancel arrive
  // together, a taken decide target leaves no cancel target to test.
  f.decide_target = f.cancel_target = f.aux_target = nullptr;
  f.wait_until = 0;
  if (d == t.depth) t.pending_decide = t.pending_cancel = t.pending_aux = 0;
}

int32_t DeliverInput() {
  static std::vector<TThreadRef> snap;
  SnapshotThreads(snap);
  if (snap.empty()) return kVmRunEnded;
  SnapshotInput();
  int32_t d = TakeInputEvent(kInputCodeDecide);
  int32_t c = TakeInputEvent(kInputCodeCancel);
  int32_t a = TakeInputEvent(kInputCodeAux);
  const bool skipping = IsSkipping();  // taking a target does not change the skip mode
  for (const TThreadRef& ref : snap) {
    TScriptThread* t = IsThreadAlive(ref);
    if (!t) continue;
    if (d) t->pending_decide = d;
    if (c) t->pending_cancel = c;
    if (a) t->pending_aux = a;
    if (!d && !c && !a && !skipping) continue;
    for (int32_t k = 0; k <= t->depth; ++k) {
      TCallFrame& f = t->frames[k];
      if (f.decide_target && Ahead(f.decide_target, f.code) && (d || skipping))
        TakeTarget(*t, k, f.decide_target);
      if (c && f.cancel_target && Ahead(f.cancel_target, f.code)) TakeTarget(*t, k, f.cancel_target);
      if (a && f.aux_target && Ahead(f.aux_target, f.code)) TakeTarget(*t, k, f.aux_target);
    }
  }
  return 0;
}

}  // namespace

void SetLeaveFlag() { g_leave = true; }
void RequestFrame() { g_frame_due = true; }
int32_t GetFrameCounter() { return g_frame_counter; }

void ResetTickState() {
  g_leave = false;
  g_frame_due = false;
  g_frame_counter = 0;
  g_aggskip = -1;
  g_vm_state_word = kVmRun;
}

int32_t GetSleepTime() {
  if (IsSkipping()) return 0;
  int32_t now = ReadLiveClock();
  // Starting at 1 caps the sleep. Waits with 5 and 8 ms left give 1; one that is 3 ms overdue
  // gives -3, returned as 0.
  int32_t best = 1;
  for (TScriptThread* t = GetThreadListHead(); t; t = t->next) {
    int32_t until = t->frame().wait_until;
    if (until == 0) return 0;
    if (until == -1) continue;
    int32_t left = ClockDiffMs(until, now);
    if (left < best) best = left;
  }
  return best < 0 ? 0 : best;
}

int32_t RunTick() {
  VmHost& host = GetVmHost();
  SampleVmClock();
  // A turn may run the message pump, but never a nested tick, so one buffer serves every tick.
  static std::vector<TThreadRef> snap;
  SnapshotThreads(snap);
  if (snap.empty()) return Leave(kVmRunEnded);
  for (const TThreadRef& ref : snap) {
    TScriptThread* t = IsThreadAlive(ref);
    if (!t) continue;
    SwitchThread(t);
    // Reset for each thread, since ExecuteThread stops on a nonzero state and the previous
    // thread's yield would otherwise end this turn at once.
    g_vm_state_word = kVmRun;
    ExecuteThread();
    // The turn may have freed t, so the serial is checked before t->state is read.
    if (IsThreadAlive(ref) && t->state < 0) {
      bool main = t->id == 0;
      FreeThread(t);
      if (main) g_vm_state_word = kVmRunEnded;
    }
    if (g_vm_state_word == kVmLoadRestart || g_vm_state_word == kVmRunEnded) return g_vm_state_word;
  }
  if (int32_t s = Housekeeping()) return Leave(s);
  // While the clock is held the tick composes no frame, pumps no messages here and does not sleep,
  // but input is still delivered.
  bool held = IsClockHeld();
  if (!held) {
    if (int32_t s = FrameAndMessages(host)) return Leave(s);
  }
  if (int32_t s = DeliverInput()) return Leave(s);
  if (!held) {
    host.UpdateVariableWatch();
    host.Sleep(static_cast<uint32_t>(GetSleepTime()));
  }
  return 0;
}

int32_t RunInterpreter() {
  g_leave = false;
  for (;;) {
    if (int32_t s = RunTick()) return s;
  }
}

int32_t ReadOperand16() {
  TCallFrame* f = CurrentFrame();
  // With fewer than two bytes left the position stays where it is.
  if (!f || !f->code || f->code_end - f->code < 2) return 0;
  int32_t v = Rd16(f->code);
  f->code += 2;
  return v;
}

}  // namespace sorvin
