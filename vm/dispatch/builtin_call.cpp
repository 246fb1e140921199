// The registry behind the call instruction, and the menu commands that end the threads.
#include "host/message_box.h"
#include "platform/text_encoding.h"
#include "vm/dispatch/builtin_dispatch.h"
#include "vm/dispatch/builtin_host.h"
#include "vm/dispatch/builtin_registry.h"
#include "vm/dispatch/builtin_seam.h"
#include "vm/exec/interpreter.h"
#include "vm/exec/script_thread.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

// Each lookup runs directly before the handler it returns, so the row travels here.
const TBuiltinRow* g_pending = nullptr;
uint32_t g_pending_id = 0;

TBuiltinCall CallOnCurrentFrame(int32_t argc, bool discard) {
  TCallFrame* f = CurrentFrame();
  return MakeBuiltinCall(g_pending, argc, discard, &f->wait_until, &f->wait_aux);
}

// The instruction itself steps back on a wait and runs the tail after a result.
int RunPendingRow(int32_t argc) {
  TBuiltinCall call = CallOnCurrentFrame(argc, false);
  return RunBuiltinRow(g_pending_id, call);
}

void RunPendingSelfManaging(int32_t argc, bool discard) {
  TBuiltinCall call = CallOnCurrentFrame(argc, discard);
  RunSelfManagingRow(call);
}

TSelfManagingHandler LookupOwnStack(uint32_t id) {
  const TBuiltinRow* row = FindBuiltin(id);
  if (!row || row->kind != TBuiltinKind::kSelfManaging) return nullptr;
  g_pending = row;
  return RunPendingSelfManaging;
}

// Unknown ids get a handler too, so that they take the dispatcher's report and int 0.
TBuiltinHandler Lookup(uint32_t id) {
  g_pending = FindBuiltin(id);
  g_pending_id = id;
  return RunPendingRow;
}

}  // namespace

void InstallBuiltinDispatcher() {
  SetSelfManagingLookup(LookupOwnStack);
  SetBuiltinLookup(Lookup);
}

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
