// Opening frames: calls from native code, the nesting limit and new threads started by scripts.
#include <cstring>

#include "host/message_box.h"
#include "platform/exit.h"
#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/exec/script_thread.h"
#include "vm/objects/script_object.h"
#include "vm/values/value_stack.h"

namespace sorvin {

// A count below 0 or above the values between base and top becomes 0: with 3 values there, a count
// of 4 is reported and the call goes on without arguments.
int32_t CheckedArgCount(const TCallFrame& f, int32_t n) {
  if (n >= 0 && n <= f.top - f.base) return n;
  ReportScriptError(Jp("引数の数[%d]が不正です。"), n);
  return 0;
}

void PushFrame(TScriptThread* t) {
  if (t->depth + 1 >= kMaxCallFrames) {
    ShowFatalError("%s", Jp("スタックオーバーフロー : ネストが深すぎます"));
    QuitProcess(-1);
  }
  ++t->depth;
  InitFrameAbove(t->frames[t->depth], t->frames[t->depth - 1]);
  // The context points into the current frame, so it has to follow each new depth of the current
  // thread.
  if (t == CurrentThread()) SyncExecContext();
}

void CallScriptFunction(uint32_t name, int32_t argc) {
  TScriptThread* t = CurrentThread();
  if (!t) return;
  argc = CheckedArgCount(t->frame(), argc);
  uint8_t* target = FindScriptFunction(name);
  TCallFrame& caller = t->frame();
  caller.discard = 0;
  PushInt(argc);
  PushFrame(t);
  // The arguments and their count now belong to the new frame: with two arguments and top 10, the
  // count makes it 11 and this leaves 8, the slot where the result lands on return. It comes after
  // PushFrame, which sets the new frame up from the caller's.
  t->frames[t->depth - 1].top -= argc + 1;
  TCallFrame& f = t->frame();
  f.code = target;
  f.code_begin = f.code_end = nullptr;
}

int StartScriptThread(int32_t argc, bool child) {
  TScriptThread* creator = CurrentThread();
  const TValue* code = TopValue(0);
  if (argc < 1 || argc > StackTop() - CurrentFrame()->base || code->type != kTypeInt) {
    ReportScriptError("%s", Jp("thread_create : 関数が指定されていません"));
    PushInt(0);
    return 0;
  }
  uint8_t* target = FindScriptFunction(static_cast<uint32_t>(code->i));
  TScriptThread* t = CreateScriptThread(-1);
  if (child) t->creator = creator;
  t->frames[0].code = target;
  int32_t first_arg = StackTop() - argc;  // the deepest argument
  SwitchThread(t);
  ReserveStackSlots(argc + 1);
  // The function's name code lies on top of the arguments, so argc 3 copies two values and pushes
  // the count 2.
  for (int32_t k = 0; k < argc - 1; ++k) {
    TValue v;
    CopyValue(v, creator->stack.slots[first_arg + k]);
    PushValue(v);
  }
  PushInt(argc - 1);
  t->frames[0].base = t->frames[0].top;
  SwitchThread(creator);
  PushInt(t->state == kThreadRunning ? t->id : 0);
  return 0;
}

}  // namespace sorvin
