// Script threads and run control.
#include "platform/exit.h"
#include "platform/text_encoding.h"
#include "vm/dispatch/builtin_dispatch.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/dispatch/builtin_host.h"
#include "vm/exec/interpreter.h"
#include "vm/exec/script_thread.h"
#include "vm/objects/script_object.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

// StartScriptThread reads the function code and its arguments in place and pushes the id.
int StartThread(TBuiltinCall& c, bool child) {
  StartScriptThread(c.argc, child);
  // Nothing is pushed here because the id is already on the stack. RunBuiltinRow expects exactly
  // one value above the arguments and would pop a second.
  return kBuiltinDone;
}

int thread_create(TBuiltinCall& c) { return StartThread(c, false); }
int thread_create_child(TBuiltinCall& c) { return StartThread(c, true); }

int thread_end(TBuiltinCall& c) {
  TScriptThread* current = CurrentThread();
  // Without an argument the calling thread ends itself. With no current thread the id is 0 and
  // takes the refusal below.
  int32_t id = HasArg(c, 0) ? ArgInt(c, 0) : (current ? current->id : 0);
  if (id == 0) {
    ReportBuiltinError(c, Jp("thread(0)の終了には$system_end()を使用してください"));
    return ReturnInt(c, 0);
  }
  TScriptThread* t = FindThreadById(id);
  // An id that matches no thread is not an error.
  if (!t) return ReturnInt(c, 0);
  // A running thread is only marked as ending. The current thread, if already past running, moves
  // on to kThreadToFree; another thread in such a state is left alone.
  if (t->state == kThreadRunning)
    t->state = kThreadEnding;
  else if (t == current)
    t->state = kThreadToFree;
  // Only a thread that ends itself gives up the rest of the turn.
  if (t == current) SetVmState(kVmTurnOver);
  return ReturnInt(c, 0);
}

int thread_exists(TBuiltinCall& c) { return ReturnInt(c, FindThreadById(ArgInt(c, 0)) ? 1 : 0); }

int thread_restart_set(TBuiltinCall& c) {
  uint32_t code = static_cast<uint32_t>(ArgInt(c, 0));
  uint8_t* address = FindScriptFunction(code);
  if (TScriptThread* t = CurrentThread()) t->restart = address;
  return ReturnInt(c, 0);
}

int system_reset(TBuiltinCall& c) {
  int32_t mode = ArgIntOr(c, 0, 0);
  // Mode 0 or no argument ends the threads, 1 also keeps the sound, and -1 sets the sound request
  // but lets the threads run on.
  if (mode != 0) GetBuiltinHost().KeepSoundOnNextReset();
  if (mode >= 0) EndAllThreads();
  return ReturnInt(c, 0);
}

int system_restart(TBuiltinCall& c) {
  GetBuiltinHost().SetNextStartScript(ArgString(c, 0));
  // This only marks threads and ends the turn, so control comes back here and the result is still
  // pushed.
  EndAllThreads();
  return ReturnInt(c, 0);
}

// The int return type is needed to fit the handler column of the table, although control never
// gets back to the dispatcher.
[[noreturn]] int system_end(TBuiltinCall& c) {
  ReturnInt(c, 0);
  GetBuiltinHost().EndProgram();
  QuitProcess(0);
}

constexpr TBuiltinKind kI = TBuiltinKind::kInline;
constexpr TBuiltinRow kRows[] = {
    {0xf2f9daa8, "thread_create", kI, "i*", thread_create},
    {0xae497f1a, "thread_create_child", kI, "i*", thread_create_child},
    {0x4ef903f3, "thread_end", kI, "[i", thread_end},
    {0x9fb53fbe, "thread_exists", kI, "i", thread_exists},
    {0x461ea516, "thread_restart_set", kI, "i", thread_restart_set},
    {0x3704c919, "system_reset", kI, "[i", system_reset},
    {0x32530606, "system_restart", kI, "s", system_restart},
    {0x8d8fb32e, "system_end", kI, "", system_end},
};

}  // namespace

const TBuiltinFamily kThreadBuiltins{"thread", kRows};

}  // namespace sorvin
