// The fetch-and-dispatch loop of a thread's turn. The common int, string, local-variable, call
// and return forms are handled inline; every other form, and every unusual operand, goes to its
// family handler. Dispatch is threaded: each inline form ends with its own indirect jump through
// a table indexed by a dense form number, so the opcode never goes through a chain of comparisons.
#include <cstring>

#include "host/input_state.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/exec/call_targets.h"
#include "vm/exec/exec.h"
#include "vm/exec/exec_fast.h"
#include "vm/exec/exec_forms.h"
#include "vm/objects/script_object.h"
#include "vm/ops/opcodes.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

bool g_executing = false;

inline std::string_view StrView(const TValue& v) { return v.str ? v.str->view() : std::string_view(); }

// The hot registers live in locals so that stores into stack slots cannot be taken as
// changes of the frame's fields; every family handler sees them synced into the frame first,
// with the headroom it may push into without a check. Inline calls and returns move the frame
// without pointing the value helpers at it: only code outside the loop reads them, so they are
// pointed at the current frame just before such code runs.
#define SORVIN_SYNC()        \
  do {                       \
    r.ip = ip;               \
    r.f->top = top;          \
    if (helpers_stale) {     \
      SyncExecContext();     \
      helpers_stale = false; \
    }                        \
  } while (0)
#define SORVIN_RELOAD()                            \
  do {                                             \
    ip = r.ip;                                     \
    s = r.th->stack.slots;                         \
    top = r.f->top;                                \
    base = r.f->base;                              \
    begin = r.f->code_begin;                       \
    end = r.f->code_end;                           \
    limit = r.th->stack.capacity - kStackHeadroom; \
  } while (0)
#define SORVIN_SLOW(call)                                \
  do {                                                   \
    SORVIN_SYNC();                                       \
    if (top >= limit) ReserveStackSlots(kStackHeadroom); \
    call;                                                \
    if (g_vm_state_word != kVmRun || !r.th) return;      \
    SORVIN_RELOAD();                                     \
  } while (0)
// Fetches the next opcode and jumps to its form. A form that has checked that its whole
// instruction and the next opcode lie inside the code continues with SORVIN_NEXT_FITS; the
// others let SORVIN_NEXT check the opcode's two bytes.
#define SORVIN_NEXT_FITS()          \
  do {                              \
    op = RdOp(ip);                  \
    ip += 2;                        \
    goto* kLabels[kForms.form[op]]; \
  } while (0)
#define SORVIN_NEXT()                                    \
  do {                                                   \
    if (__builtin_expect(end - ip < 2, 0)) goto off_end; \
    SORVIN_NEXT_FITS();                                  \
  } while (0)
// The local slot at base + the operand's slot, when it lies in 1 .. below-1.
#define SORVIN_LOCAL_INDEX(below) \
  (static_cast<uint32_t>(base + Rd16(ip + 6) - 1) < static_cast<uint32_t>((below)-1))
// Pushing forms make sure the stack has room before they write above the top.
#define SORVIN_ROOM()                                \
  do {                                               \
    if (__builtin_expect(top >= limit, 0)) {         \
      SORVIN_SYNC();                                 \
      ReserveStackSlots(kStackHeadroom);             \
      s = r.th->stack.slots;                         \
      limit = r.th->stack.capacity - kStackHeadroom; \
    }                                                \
  } while (0)
// An int value about to be pushed (in y) whose next instruction, already fetched, is an int
// operator over it and an int below: the operator takes y as its right operand and the value is
// never written. Otherwise it is pushed and the fetched instruction runs as usual.
#define SORVIN_PUSH_Y_OR_OPERATE()                                                 \
  do {                                                                             \
    int form = kForms.form[op];                                                    \
    if (IsIntBinaryForm(form) && top - base >= 1 && s[top - 1].type == kTypeInt) { \
      goto* kWithRight[form - kFormAddInt];                                        \
    }                                                                              \
    SORVIN_ROOM();                                                                 \
    WriteIntTemp(s[top++], y);                                                     \
    goto* kLabels[form];                                                           \
  } while (0)
// An int result is mostly tested or stored at once: those two instructions are entered by a
// direct jump, which the branch predictor follows far better than the shared table jump. They
// still make every check of their own.
#define SORVIN_AFTER_INT_RESULT()                                  \
  do {                                                             \
    if (__builtin_expect(end - ip < 2, 0)) goto off_end;           \
    op = RdOp(ip);                                                 \
    ip += 2;                                                       \
    if (op == OP_JMP_FALSE || op == OP_JMP_TRUE) goto jmp_on_int;  \
    if (op == kOpAssignDiscardBase + kTypeInt) goto let_int_value; \
    goto* kLabels[kForms.form[op]];                                \
  } while (0)
// The operator form checks and pops its right operand, then continues as the form that has the
// right operand in y and a checked int left operand on top.
#define SORVIN_INT_BINARY(label, with_right, expr)                                  \
  label:                                                                            \
  if (top - base < 2 || (s[top - 1].type | s[top - 2].type) != kTypeInt) goto slow; \
  y = s[--top].i;                                                                   \
  with_right : {                                                                    \
    int32_t x = s[top - 1].i;                                                       \
    uint32_t a = static_cast<uint32_t>(x), b = static_cast<uint32_t>(y);            \
    (void)a;                                                                        \
    (void)b;                                                                        \
    WriteIntPayload(s[top - 1], static_cast<int32_t>(expr));                        \
    SORVIN_AFTER_INT_RESULT();                                                      \
  }

void Dispatch(TVm& r) {
  static void* const kLabels[] = {
      &&slow,         &&push_int, &&push_str, &&load,     &&let_int, &&let_str,  &&add_int,
      &&sub_int,      &&mul_int,  &&le_int,   &&lt_int,   &&ge_int,  &&gt_int,   &&eq_int,
      &&ne_int,       &&add_str,  &&eq_str,   &&ne_str,   &&jmp,     &&jmp_true, &&jmp_false,
      &&elem_add_int, &&call,     &&ret,      &&argcheck,
  };
  static_assert(sizeof kLabels / sizeof kLabels[0] == kFormCount);
  static void* const kWithRight[] = {
      &&add_int_y, &&sub_int_y, &&mul_int_y, &&le_int_y, &&lt_int_y,
      &&ge_int_y,  &&gt_int_y,  &&eq_int_y,  &&ne_int_y,
  };
  static_assert(sizeof kWithRight / sizeof kWithRight[0] == kIntBinaryForms);
  if (g_vm_state_word != kVmRun || !r.th) return;
  uint8_t* ip;
  TValue* s;
  int32_t top, base, limit, y = 0;
  const uint8_t *begin, *end;
  int op;
  bool helpers_stale = false;
  SORVIN_RELOAD();
  SORVIN_NEXT();

slow:
  SORVIN_SLOW(ExecGeneral(r, op));
  SORVIN_NEXT();

off_end:
  SORVIN_SLOW(RunOffEnd(r));
  SORVIN_NEXT();

push_int:
  if (end - ip < 4 + 2) goto slow;
  y = Rd32(ip);
  op = RdOp(ip + 4);
  ip += 4 + 2;
  SORVIN_PUSH_Y_OR_OPERATE();

push_str : {
  if (end - ip < 2) goto slow;
  int32_t n = Rd16(ip);
  if (n < 1) n = 0;
  if (end - ip - 2 < n) goto slow;
  SORVIN_ROOM();
  const char* text = reinterpret_cast<const char*>(ip + 2);
  const void* nul = std::memchr(text, '\0', static_cast<size_t>(n));
  size_t len = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : static_cast<size_t>(n);
  WriteStringTemp(s[top++], NewRefString(std::string_view(text, len)));
  ip += 2 + n;
  SORVIN_NEXT();
}

load : {
  if (end - ip < kVarOperandSize + 2 || !SORVIN_LOCAL_INDEX(top)) goto slow;
  uint16_t flags = RdOp(ip);
  int32_t index = base + Rd16(ip + 6);
  if (flags == kPlainLocalInt) {
    if (s[index].type != kTypeInt) goto slow;
    y = s[index].i;
    op = RdOp(ip + kVarOperandSize);
    ip += kVarOperandSize + 2;
    // `load; push_int k; op` with an int operator: the local is pushed as the left operand and
    // the constant goes straight in as the right one, as the two pushes would leave it.
    if (op == OP_PUSH_INT && end - ip >= 4 + 2) {
      int form = kForms.form[RdOp(ip + 4)];
      if (IsIntBinaryForm(form)) {
        SORVIN_ROOM();
        WriteIntTemp(s[top++], y);
        y = Rd32(ip);
        op = RdOp(ip + 4);
        ip += 4 + 2;
        goto* kWithRight[form - kFormAddInt];
      }
    }
    SORVIN_PUSH_Y_OR_OPERATE();
  }
  if (flags != kPlainLocalString || s[index].type != kTypeString || !s[index].str) goto slow;
  SORVIN_ROOM();
  TRefString* str = s[index].str;
  ++str->refcount;
  s[top] = s[index];
  s[top].name = 0;
  s[top].scope = kScopeLocal;
  ++top;
  ip += kVarOperandSize;
  SORVIN_NEXT_FITS();
}

let_int:  // = int into a local, dropped
  if (top - base < 1 || s[top - 1].type != kTypeInt) goto slow;
  // An int operator's result enters here: it is on top of the frame and an int.
let_int_value : {
  if (end - ip < kVarOperandSize + 2 || RdOp(ip) != kPlainLocalInt || !SORVIN_LOCAL_INDEX(top - 1)) goto slow;
  int32_t index = base + Rd16(ip + 6);
  if (IsObjectType(s[index].type)) goto slow;
  WriteLocalInt(s[index], RdU32(ip + 2), s[top - 1].i);
  --top;
  ip += kVarOperandSize;
  SORVIN_NEXT_FITS();
}

let_str : {  // = string into a local, dropped: the top's reference moves into the variable
  if (end - ip < kVarOperandSize || RdOp(ip) != kPlainLocalString || top - base < 1 ||
      s[top - 1].type != kTypeString || !SORVIN_LOCAL_INDEX(top - 1)) {
    goto slow;
  }
  int32_t index = base + Rd16(ip + 6);
  TValue moved = s[top - 1];
  moved.name = RdU32(ip + 2);
  moved.scope = kScopeLocal;
  if (IsObjectType(s[index].type)) ReleaseValue(s[index]);
  s[index] = moved;
  --top;
  ip += kVarOperandSize;
  SORVIN_NEXT();
}

  SORVIN_INT_BINARY(add_int, add_int_y, a + b)
  SORVIN_INT_BINARY(sub_int, sub_int_y, a - b)
  SORVIN_INT_BINARY(mul_int, mul_int_y, a * b)
  SORVIN_INT_BINARY(le_int, le_int_y, x <= y)
  SORVIN_INT_BINARY(lt_int, lt_int_y, x < y)
  SORVIN_INT_BINARY(ge_int, ge_int_y, x >= y ? -1 : 0)
  SORVIN_INT_BINARY(gt_int, gt_int_y, x > y)
  SORVIN_INT_BINARY(eq_int, eq_int_y, x == y)
  SORVIN_INT_BINARY(ne_int, ne_int_y, x != y)

add_str : {
  if (top - base < 2 || s[top - 1].type != kTypeString || s[top - 2].type != kTypeString) goto slow;
  TValue& a = s[top - 2];
  TValue& b = s[top - 1];
  TRefString* joined = NewJoinedString(StrView(a), StrView(b));
  ReleaseString(b.str);
  ReleaseString(a.str);
  WriteStringTemp(a, joined);
  --top;
  SORVIN_NEXT();
}

eq_str:
ne_str : {
  if (top - base < 2 || s[top - 1].type != kTypeString || s[top - 2].type != kTypeString) goto slow;
  TValue& a = s[top - 2];
  TValue& b = s[top - 1];
  bool same = sjis::CompareIgnoreCase(StrView(a), StrView(b)) == 0;
  ReleaseString(b.str);
  ReleaseString(a.str);
  WriteFreshInt(a, same == (op == OperStr(kOperEq)));
  --top;
  SORVIN_NEXT();
}

jmp_true:
jmp_false:
  if (top <= base || s[top - 1].type != kTypeInt) goto slow;
  // An int operator's result enters here: it is on top of the frame and an int.
jmp_on_int:
  if (end - ip < 4) goto slow;
  if ((s[--top].i != 0) != (op == OP_JMP_TRUE)) {
    ip += 4;
    SORVIN_NEXT();
  }
  // A taken conditional jump continues as the plain jump.
jmp : {
  if (end - ip < 4) goto slow;
  uintptr_t t = reinterpret_cast<uintptr_t>(ip + 4) + static_cast<uintptr_t>(static_cast<intptr_t>(Rd32(ip)));
  if (t < reinterpret_cast<uintptr_t>(begin) || t >= reinterpret_cast<uintptr_t>(end)) {
    SORVIN_SLOW(JumpTarget(r, ip + 4, Rd32(ip)); RunOffEnd(r));
    SORVIN_NEXT();
  }
  if (JumpsCounted()) {  // untrusted code under test: the jump is counted, and may end the turn
    SORVIN_SYNC();
    r.ip = JumpTarget(r, ip + 4, Rd32(ip));
    if (g_vm_state_word != kVmRun) return;
  }
  ip = reinterpret_cast<uint8_t*>(t);
  SORVIN_NEXT();
}

elem_add_int : {  // += int into one element of a local int array, dropped
  if (end - ip < kVarOperandSize || RdOp(ip) != kLocalIntElement1 || top - base < 2 ||
      (s[top - 1].type | s[top - 2].type) != kTypeInt) {
    goto slow;
  }
  if (!SORVIN_LOCAL_INDEX(top)) goto slow;
  int32_t index = base + Rd16(ip + 6);
  if (s[index].type != kTypeIntArray || !s[index].arr) goto slow;
  TRefArray* a = s[index].arr;
  if (a->dim1 <= 0 || a->dim2 <= 0 || a->dim3 <= 0) goto slow;
  int32_t k = s[top - 1].i % a->dim1;
  if (k < 0) k += a->dim1;
  TArrayCell& cell = a->cells()[k];
  cell.i = static_cast<int32_t>(static_cast<uint32_t>(cell.i) + static_cast<uint32_t>(s[top - 2].i));
  top -= 2;
  ip += kVarOperandSize;
  SORVIN_NEXT();
}

call : {  // a script function whose address the call site's cache holds, inside this code
  if (end - ip < 10) goto slow;
  int32_t argc = Rd16(ip + 8);
  uint8_t* target = CachedCallTarget(ip + 4, RdU32(ip));
  TScriptThread& th = *r.th;
  if (static_cast<uint32_t>(argc) > static_cast<uint32_t>(top - base) || !target || target < begin ||
      target > end || th.depth + 1 >= kMaxCallFrames) {
    goto slow;
  }
  SORVIN_ROOM();  // for the count; the callee's own pushes check for themselves
  TCallFrame& caller = *r.f;
  caller.discard = op == OP_CALL_DISCARD;
  caller.code = ip + 10;
  WriteIntTemp(s[top++], argc);
  caller.top = top;
  TCallFrame& callee = th.frames[++th.depth];
  InitFrameAbove(callee, caller);
  caller.top = top - argc - 1;
  callee.code = target;
  r.f = &callee;
  base = top;
  ip = target;
  helpers_stale = true;
  SORVIN_NEXT();
}

ret : {  // back into a caller whose position lies in its cached bounds
  TScriptThread& th = *r.th;
  TCallFrame& f = *r.f;
  if (f.return_target || th.depth == 0) goto slow;
  TCallFrame& caller = th.frames[th.depth - 1];
  uint8_t* back = caller.code;
  if (!caller.code_begin || back < caller.code_begin || back > caller.code_end) goto slow;
  UnlockCapsLock(th.depth);
  f.top = top;
  top = HandBackResult(s, base, top, caller.top, caller.discard == 0);
  caller.top = top;
  --th.depth;
  r.f = &caller;
  base = caller.base;
  begin = caller.code_begin;
  end = caller.code_end;
  ip = back;
  helpers_stale = true;
  SORVIN_NEXT();
}

argcheck : {  // parameters that are all there with the listed types
  if (end - ip < 2) goto slow;
  int32_t n = Rd16(ip);
  if (n < 0 || end - ip - 2 < n) goto slow;
  int32_t c = base - 1 >= 1 && s[base - 1].type == kTypeInt ? s[base - 1].i : 0;
  if (c < 0 || c > base - 2) c = 0;
  if (n > c) goto slow;
  for (int32_t i = 1; i <= n; ++i) {
    if (s[base - 1 - i].type != ip[1 + i]) goto slow;
  }
  ip += 2 + n;
  SORVIN_NEXT();
}
}

#undef SORVIN_INT_BINARY
#undef SORVIN_AFTER_INT_RESULT
#undef SORVIN_ROOM
#undef SORVIN_LOCAL_INDEX
#undef SORVIN_NEXT_FITS
#undef SORVIN_NEXT
#undef SORVIN_SLOW
#undef SORVIN_RELOAD
#undef SORVIN_SYNC

}  // namespace

void ExecuteThread() {
  // Script code never runs inside another thread's turn: built-ins and the message pump only
  // queue work, so a nested turn is a fault of the caller.
  if (g_executing) {
    ReportScriptError("%s", Jp("スクリプトの実行中に別の実行が要求されました。"));
    return;
  }
  TVm r;
  Reload(r);
  if (!r.th) return;
  // A fatal box may end the process from inside the turn (a throwing quit function in tests).
  struct Guard {
    Guard() { g_executing = true; }
    ~Guard() { g_executing = false; }
  } guard;
  if (!r.ip) ExecReturn(r);
  if (!RunVerified(r)) Dispatch(r);
  if (r.th && r.th == CurrentThread()) Flush(r);
}

}  // namespace sorvin
