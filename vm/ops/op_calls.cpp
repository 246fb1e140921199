// Calls, returns, parameters and locals of script functions.
#include "host/input_state.h"
#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/exec/exec.h"
#include "vm/objects/script_object.h"
#include "vm/ops/opcodes.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

// An unknown type byte is reported and treated as int, so callers get a type they can build a
// value for.
int32_t CheckedType(uint8_t t) {
  if (t <= kTypeStringArray) return t;
  ReportScriptError(Jp("変数のタイプ[%d]またはスコープ[%d]が不正です。"), t, kScopeLocal);
  return kTypeInt;
}

void PushDefault(TVm& r, int32_t type) {
  TValue v;
  v.type = type;
  InitValueObject(v);
  PushRaw(r, v);
}

// The s16 count and its type bytes, checked against the code end; false when it ended.
bool ReadTypeList(TVm& r, int32_t& n, const uint8_t*& types) {
  if (!HaveOperands(r, 2)) return false;
  n = Rd16(r.ip);
  r.ip += 2;
  if (n < 0) {
    ReportScriptError(Jp("引数の数[%d]が不正です。"), n);
    n = 0;
  }
  if (!HaveOperands(r, n)) return false;
  types = r.ip;
  r.ip += n;
  // The reserve is only a capacity check in the common case; skip the call when it would be.
  if (r.th->stack.capacity <= r.f->top + n + 2) ReserveStackSlots(n + 2);
  return true;
}

}  // namespace

void ExecCall(TVm& r, int op) {
  if (!HaveOperands(r, 10)) return;
  uint32_t name = RdU32(r.ip);
  uint8_t* cache = r.ip + 4;
  int32_t argc = CheckedArgCount(*r.f, Rd16(r.ip + 8));
  r.ip += 10;
  r.f->discard = op == OP_CALL_DISCARD;
  Flush(r);
  uint8_t* target = ResolveCallTarget(cache, name);
  PushIntRaw(r, argc);
  PushFrame(r.th);
  TCallFrame& callee = r.th->frame();
  // Arguments and count leave the caller's stack but stay in place for the callee. With two
  // arguments and top at 10, the count goes into slot 10, top becomes 11, and the caller later
  // continues at 11 - 3 = 8.
  r.th->frames[r.th->depth - 1].top -= argc + 1;
  callee.code = target;
  r.f = &callee;
  EnsureBounds(callee);
  r.ip = target;
}

// Leaves the current frame unless a return target is set, which is used once and redirects the
// frame instead. At depth 0 the thread state advances and the turn ends; otherwise the frame is
// popped and its result handed to the caller. A caller without a code position is returned from in
// the same way, hence the loop.
void ExecReturn(TVm& r) {
  TScriptThread& th = *r.th;
  for (;;) {
    TCallFrame& f = *r.f;
    if (f.return_target) {
      r.ip = f.return_target;
      f.return_target = nullptr;
      EnsureBounds(f);
      return;
    }
    if (th.depth == 0) {
      switch (th.state) {
        case kThreadRunning:
          th.state = kThreadEnding;
          break;
        case kThreadOnReturn:
          th.state = kThreadOnReturnDone;
          break;
        case kThreadRestarted:
          th.state = kThreadToFree;
          break;
        case kThreadEnding:
        case kThreadOnReturnDone:
          if (r.ip) r.ip -= 2;  // runs again until the housekeeping moves the thread on
          break;
        default:
          break;
      }
      f.code = r.ip;
      g_vm_state_word = kVmTurnOver;
      return;
    }
    UnlockCapsLock(th.depth);
    TCallFrame& caller = th.frames[th.depth - 1];
    caller.top = HandBackResult(th.stack.slots, f.base, f.top, caller.top, caller.discard == 0);
    --th.depth;
    SyncExecContext();
    r.f = &caller;
    r.ip = caller.code;
    if (r.ip) {
      EnsureBounds(caller);
      return;
    }
  }
}

// The count lies at base - 1 with the arguments below it, first parameter nearest: with base 11
// and two arguments, the count is in slot 10, the first in 9, the second in 8. Surplus arguments
// are accepted, and a wrong type is reported but not replaced.
void ExecArgCheck(TVm& r) {
  int32_t n;
  const uint8_t* types;
  if (!ReadTypeList(r, n, types)) return;
  TCallFrame& f = *r.f;
  TValue* s = Slots(r);
  int32_t c = f.base - 1 >= 1 && s[f.base - 1].type == kTypeInt ? s[f.base - 1].i : 0;
  if (c < 0 || c > f.base - 2) c = 0;
  if (n > c) {
    ReportScriptError("%s", Jp("関数のパラメータが不足しています。"));
    // A full set of defaults stands in for the passed arguments. Pushed last to first and followed
    // by the count, it gives the new base the same layout below it as a call does.
    for (int32_t k = n - 1; k >= 0; --k) PushDefault(r, CheckedType(types[k]));
    PushIntRaw(r, n);
    f.base = f.top;
    return;
  }
  for (int32_t i = 1; i <= n; ++i) {
    if (s[f.base - 1 - i].type != CheckedType(types[i - 1])) {
      ReportScriptError(Jp("関数のパラメータが(%d個中、%d番目)間違っています。"), n, i);
    }
  }
}

void ExecLocals(TVm& r) {
  int32_t n;
  const uint8_t* types;
  if (!ReadTypeList(r, n, types)) return;
  for (int32_t k = 0; k < n; ++k) PushDefault(r, CheckedType(types[k]));
}

}  // namespace sorvin
