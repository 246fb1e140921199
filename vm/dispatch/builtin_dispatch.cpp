/*
 * Runs a built-in call from argument checks to stack clean-up. DispatchBuiltin limits the argument
 * count to what the frame holds, builds the call record and picks one of two paths. A
 * self-managing row removes its own arguments; other rows go through RunBuiltinRow, which leaves
 * exactly one result above the arguments for DropBuiltinArgs to move down. A wait skips that last
 * step, so the same call can run again with its arguments in place.
 */
#include "vm/dispatch/builtin_dispatch.h"

#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/exec/exec_context.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

// Headroom for a result, so that argument pointers stay valid while the handler pushes.
constexpr int32_t kResultHeadroom = 4;

TValue* Slots() { return GetExecContext().stack->slots; }
int32_t& Top() { return *GetExecContext().top; }

}  // namespace

void DropBuiltinArgs(int32_t base, int32_t top, bool discard) {
  TValue* slots = Slots();
  if (discard) {
    for (int32_t k = top - 1; k >= base; --k) ReleaseValue(slots[k]);
    Top() = base;
    return;
  }
  // With three arguments from base 10 and the result in slot 13, top is 14: slots 12 to 10 are
  // released, 13 moves to 10 and top becomes 11.
  for (int32_t k = top - 2; k >= base; --k) ReleaseValue(slots[k]);
  // Without arguments the result is already at base, and the clearing below would wipe it.
  if (top - 1 != base) {
    slots[base] = slots[top - 1];  // ownership moves with the record
    slots[top - 1] = TValue{};
  }
  Top() = base + 1;
}

TBuiltinCall MakeBuiltinCall(const TBuiltinRow* row, int32_t argc, bool discard, int32_t* wait_until,
                             int32_t* wait_aux) {
  TBuiltinCall call;
  call.row = row;
  call.argc = argc;
  // Fixed before the handler pushes anything, so it keeps marking the last argument's slot.
  call.base = Top() - argc;
  call.discard = discard;
  call.wait_until = wait_until;
  call.wait_aux = wait_aux;
  return call;
}

int RunBuiltinRow(uint32_t id, TBuiltinCall& call) {
  // The row is tested before anything reads its kind or handler; an unknown id still yields one
  // result.
  if (!call.row) {
    ReportScriptError(Jp("組み込み関数[%08X]は定義されていません"), id);
    PushInt(0);
    return kBuiltinDone;
  }
  if (call.row->kind == TBuiltinKind::kNotYetWritten) {
    ReportBuiltinError(call, Jp("この組み込み関数はまだ使えません"));
    PushInt(0);
    return kBuiltinDone;
  }
  if (!CheckBuiltinArguments(call)) {
    PushInt(0);
    return kBuiltinDone;
  }
  // Both repairs below measure the stack against this mark, whatever the handler did to the top.
  int32_t args_end = call.base + call.argc;
  if (call.row->handler(call) != kBuiltinDone) {
    // A wait leaves the arguments exactly as they were for the next tick.
    while (Top() > args_end) PopValue();
    return kBuiltinWait;
  }
  // Exactly one result: a missing one becomes int 0, extras are released.
  while (Top() < args_end + 1) PushInt(0);
  while (Top() > args_end + 1) PopValue();
  return kBuiltinDone;
}

void RunSelfManagingRow(TBuiltinCall& call) {
  if (CheckBuiltinArguments(call)) {
    call.row->handler(call);
    return;
  }
  // The handler that would have cleared the arguments did not run, so the clean-up is done here.
  PushInt(0);
  DropBuiltinArgs(call.base, Top(), call.discard);
}

bool DispatchBuiltin(uint32_t id, int32_t argc, bool discard, int32_t* wait_until, int32_t* wait_aux) {
  // Slots below the frame's base belong to the callers and must not be taken as arguments.
  int32_t frame_base = *GetExecContext().base;
  int32_t available = Top() - frame_base;
  if (argc < 0 || argc > available) {
    ReportScriptError("built-in %08X: %d arguments, %d on the stack", id, argc, available);
    // A negative count becomes 0 and a too large one takes what is there: 5 with 3 on the stack
    // becomes 3.
    argc = argc < 0 ? 0 : available;
  }
  ReserveStackSlots(kResultHeadroom);
  TBuiltinCall call = MakeBuiltinCall(FindBuiltin(id), argc, discard, wait_until, wait_aux);
  if (call.row && call.row->kind == TBuiltinKind::kSelfManaging) {
    RunSelfManagingRow(call);
    return false;
  }
  if (RunBuiltinRow(id, call) != kBuiltinDone) return true;
  // Reached only with a finished call, where the top is one above the result.
  DropBuiltinArgs(call.base, Top(), discard);
  return false;
}

}  // namespace sorvin
