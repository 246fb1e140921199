// The registry behind the call instruction, and the menu commands that end the threads.
#include "host/message_box.h"
#include "platform/text_encoding.h"
#include "vm/builtin_dispatch.h"
#include "vm/builtin_host.h"
#include "vm/builtin_registry.h"
#include "vm/builtin_seam.h"
#include "vm/interpreter.h"
#include "vm/script_thread.h"
#include "vm/value_stack.h"

namespace sorvin {
namespace {

// The lookup runs directly before the handler it returns, so the row travels here.
const TBuiltinRow* g_pending = nullptr;

// Runs the row that Lookup left in g_pending and evens out the stack afterwards. The arguments
// stay in place with one result above them: with 3 arguments and a top of 10, base is 7 and the
// top ends at 11.
int RunPendingRow(int32_t argc) {
  TBuiltinCall call;
  call.row = g_pending;
  call.argc = argc;
  call.base = StackTop() - argc;
  TCallFrame* f = CurrentFrame();
  // The wait fields live in the caller's frame, so a handler that waits finds its values again
  // when the call is repeated.
  call.wait_until = &f->wait_until;
  call.wait_aux = &f->wait_aux;
  if (call.row->kind == TBuiltinKind::kNotYetWritten) {
    ReportBuiltinError(call, Jp("この組み込み関数はまだ使えません"));
    PushInt(0);
    return kBuiltinDone;
  }
  if (!CheckBuiltinArguments(call)) {
    PushInt(0);
    return kBuiltinDone;
  }
  if (call.row->handler(call) != kBuiltinDone) {
    while (StackTop() > call.base + argc) PopValue();
    return kBuiltinWait;
  }
  while (StackTop() < call.base + argc + 1) PushInt(0);
  while (StackTop() > call.base + argc + 1) PopValue();
  return kBuiltinDone;
}

// A self-managing row gives nullptr like an unknown id, because RunPendingRow would force its
// stack to the one-result shape.
TBuiltinHandler Lookup(uint32_t id) {
  const TBuiltinRow* row = FindBuiltin(id);
  if (!row || row->kind == TBuiltinKind::kSelfManaging) return nullptr;
  g_pending = row;
  return RunPendingRow;
}

}  // namespace

void InstallBuiltinDispatcher() { SetBuiltinLookup(Lookup); }

// Only running threads are marked; a thread in another state keeps it.
void EndAllThreads() {
  for (TScriptThread* t = GetThreadListHead(); t; t = t->next)
    if (t->state == kThreadRunning) t->state = kThreadEnding;
  SetVmState(kVmTurnOver);
}

void ConfirmReturnToTitle() {
  if (!AskYesNo("%s", Jp("タイトルに戻ります。よろしいですか？"))) return;
  GetBuiltinHost().CloseMovie();
  SetLeaveFlag();
}

}  // namespace sorvin
