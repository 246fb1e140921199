// The built-in call instruction: handler lookup through the seam, the wait protocol's step
// back, and the tail that leaves exactly one result in place of the arguments.
#include "platform/text_encoding.h"
#include "vm/dispatch/builtin_seam.h"
#include "vm/errors/script_error.h"
#include "vm/exec/exec.h"
#include "vm/ops/opcodes.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

TBuiltinLookup g_lookup = nullptr;
TSelfManagingLookup g_self_managing = nullptr;

// Headroom a handler may use for its result and scratch pushes without moving the stack.
constexpr int32_t kBuiltinHeadroom = 16;

}  // namespace

TBuiltinLookup SetBuiltinLookup(TBuiltinLookup lookup) {
  TBuiltinLookup old = g_lookup;
  g_lookup = lookup;
  return old;
}

TBuiltinHandler LookupBuiltin(uint32_t id) { return g_lookup ? g_lookup(id) : nullptr; }

TSelfManagingLookup SetSelfManagingLookup(TSelfManagingLookup lookup) {
  TSelfManagingLookup old = g_self_managing;
  g_self_managing = lookup;
  return old;
}

TSelfManagingHandler LookupSelfManaging(uint32_t id) {
  return g_self_managing ? g_self_managing(id) : nullptr;
}

void ExecSyscall(TVm& r, int op) {
  if (!HaveOperands(r, 6)) return;
  uint32_t id = RdU32(r.ip);
  int32_t argc = CheckedArgCount(*r.f, Rd16(r.ip + 4));
  r.ip += 6;
  RunBuiltin(r, op, id, argc);
}

void RunBuiltin(TVm& r, int op, uint32_t id, int32_t argc) {
  Flush(r);
  if (TSelfManagingHandler own = LookupSelfManaging(id)) {
    ReserveStackSlots(kBuiltinHeadroom);
    own(argc, op == OP_SYSCALL_DISCARD);
    Reload(r);
    return;
  }
  TScriptThread* th = r.th;
  int32_t depth = th->depth;
  int32_t args_at = r.f->top - argc;
  TBuiltinHandler handler = LookupBuiltin(id);
  int wait = 0;
  if (!handler) {
    ReportScriptError(Jp("組み込み関数[%08X]は定義されていません"), id);
    PushInt(0);
  } else {
    // Only a capacity check in the common case; the call is skipped when it would be one.
    if (th->stack.capacity <= r.f->top + kBuiltinHeadroom) ReserveStackSlots(kBuiltinHeadroom);
    wait = handler(argc);
  }
  // The handler may have switched, reset or ended the thread; the tail only touches the frame
  // that made the call when it is still there.
  if (CurrentThread() == th && th->depth == depth) {
    TCallFrame& f = th->frame();
    if (wait) {
      if (g_vm_state_word == kVmRun) g_vm_state_word = kVmYield;
      f.code -= kSyscallLength;
    } else if (f.top >= args_at + argc) {
      TValue* s = th->stack.slots;
      TValue result;
      bool pushed = f.top > args_at + argc;
      if (pushed) {
        // Field by field: the handler has just pushed it in parts.
        const TValue& top = s[--f.top];
        result.name = top.name;
        result.type = top.type;
        result.scope = top.scope;
        result.arr = top.arr;
      }
      for (int32_t k = args_at; k < f.top; ++k) {
        if (IsObjectType(s[k].type)) ReleaseValue(s[k]);
      }
      f.top = args_at;
      if (op == OP_SYSCALL)
        s[f.top++] = result;
      else if (IsObjectType(result.type))
        ReleaseValue(result);
    }
  }
  Reload(r);
}

}  // namespace sorvin
