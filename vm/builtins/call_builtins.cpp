// Calls into functions of other script objects, and jumps that restart the current thread
// there. All of them manage the stack themselves.
#include <string>

#include "host/crc32.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "vm/dispatch/builtin_dispatch.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/errors/script_error.h"
#include "vm/exec/interpreter.h"
#include "vm/exec/script_thread.h"
#include "vm/objects/script_loader.h"
#include "vm/objects/script_object.h"
#include "vm/values/stack_transfer.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

// File names go through a 260-byte buffer.
constexpr size_t kFileNameMax = 259;

std::string FileArg(const TBuiltinCall& c) { return sjis::Cut(ArgString(c, 0), kFileNameMax); }

// The neutral result after a report: int 0 in place of the arguments, or nothing when dropped.
int GiveZero(TBuiltinCall& c) {
  PushInt(0);
  DropBuiltinArgs(c.base, StackTop(), c.discard);
  return kBuiltinDone;
}

// Opens the callee's frame over the nargs values now on top of the caller's stack, with their
// count below its base. The return delivers the result unless the caller drops it.
TCallFrame& EnterCallee(int32_t nargs, bool discard) {
  TScriptThread* t = CurrentThread();
  t->frame().discard = discard ? 1 : 0;
  PushInt(nargs);
  PushFrame(t);
  t->frames[t->depth - 1].top -= nargs + 1;
  TCallFrame& f = t->frame();
  f.code = nullptr;  // also makes a function lookup search the objects in list order
  f.code_begin = f.code_end = nullptr;
  return f;
}

// call and load_library: the object's entry function with the values after the name.
int CallEntry(TBuiltinCall& c) {
  std::string file = FileArg(c);
  TScriptObject* obj = LoadScriptObject(file);
  if (obj->entry < 0) {
    // Without an entry the frame would have no code to run.
    ReportScriptError(Jp("[%s]実行関数が設定されていません。"), file.c_str());
    return GiveZero(c);
  }
  PopValue();
  EnterCallee(c.argc - 1, c.discard).code = obj->code + obj->entry;
  return kBuiltinDone;
}

// call_func and call_func_name: the function in the object just loaded, else in any object.
int CallFunction(TBuiltinCall& c, uint32_t function) {
  TScriptObject* obj = LoadScriptObject(FileArg(c));
  PopValue();
  PopValue();
  TCallFrame& f = EnterCallee(c.argc - 2, c.discard);
  uint8_t* target = FindFunctionInObject(*obj, function);
  f.code = target ? target : FindScriptFunction(function);
  return kBuiltinDone;
}

int call(TBuiltinCall& c) { return CallEntry(c); }
int load_library(TBuiltinCall& c) { return CallEntry(c); }
int call_func(TBuiltinCall& c) { return CallFunction(c, static_cast<uint32_t>(ArgInt(c, 1))); }
int call_func_name(TBuiltinCall& c) { return CallFunction(c, Crc32String(ArgString(c, 1))); }

// After the thread was reset: the saved values as frame 0's arguments, and the turn ends so
// that the thread starts over on its next turn.
void StartOver(std::vector<TValue>& saved) {
  int32_t n = static_cast<int32_t>(saved.size());
  PushTakenValues(saved);
  PushInt(n);
  TCallFrame& f0 = CurrentThread()->frames[0];
  f0.base = f0.top;
  SetVmState(kVmYield);
}

int jump_file(TBuiltinCall& c) {
  std::string file = FileArg(c);
  PopValue();
  std::vector<TValue> saved = TakeTopValues(c.argc - 1);
  ExecScriptFile(file);
  StartOver(saved);
  return kBuiltinDone;
}

// The reset cleared the code position, so the lookup runs over the objects newest first.
int jump_func(TBuiltinCall& c) {
  uint32_t function = static_cast<uint32_t>(ArgInt(c, 0));
  PopValue();
  std::vector<TValue> saved = TakeTopValues(c.argc - 1);
  TScriptThread* t = CurrentThread();
  ResetThread(t);
  t->frames[0].code = FindScriptFunction(function);
  StartOver(saved);
  return kBuiltinDone;
}

constexpr TBuiltinKind kS = TBuiltinKind::kSelfManaging;
constexpr TBuiltinRow kRows[] = {
    {0xcd00d280, "call", kS, "s*", call},
    {0x10db0a43, "load_library", kS, "s*", load_library},
    {0x9627ddc3, "call_func", kS, "si*", call_func},
    {0xedefb0b0, "call_func_name", kS, "ss*", call_func_name},
    {0x718ef651, "jump_file", kS, "s*", jump_file},
    {0x1e24e1b6, "jump_func", kS, "i*", jump_func},
};

}  // namespace

const TBuiltinFamily kCallBuiltins{"call", kRows};

}  // namespace sorvin
