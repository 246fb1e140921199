// The fetch-and-dispatch loop of a thread's turn. The common int, string and local-variable forms
// are handled inline; every other form, and every unusual operand, goes to its family handler.
// Dispatch is threaded: each inline form ends with its own indirect jump through a table indexed
// by a dense form number, so the opcode never goes through a chain of comparisons.
#include <cstring>

#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "vm/exec.h"
#include "vm/exec_fast.h"
#include "vm/opcodes.h"
#include "vm/script_error.h"
#include "vm/value_stack.h"

namespace sorvin {
namespace {

bool g_executing = false;

// Every form the loop does not handle inline, and the inline forms whose operands did not fit
// their fast shape: the family handler repeats every check and reports what is wrong.
void Slow(TVm& r, int op) {
  switch (op) {
    case OP_PUSH_INT:
      if (!HaveOperands(r, 4)) return;
      PushIntRaw(r, Rd32(r.ip));
      r.ip += 4;
      return;
    case OP_LOAD: ExecLoad(r); return;
    case OP_CALL:
    case OP_CALL_DISCARD: ExecCall(r, op); return;
    case OP_RETURN: ExecReturn(r); return;
    case OP_ARGCHECK: ExecArgCheck(r); return;
    case OP_LOCALS: ExecLocals(r); return;
    case OP_SYSCALL:
    case OP_SYSCALL_DISCARD: ExecSyscall(r, op); return;
    case OP_LOAD_ELEM: ExecLoadElem(r); return;
    case OP_LINE: ExecLine(r); return;
    case OP_TEXT:
    case OP_MESSAGE:
    case OP_CTRL: ExecText(r, op); return;
    case OP_ON_DECIDE:
    case OP_ON_AUX:
    case OP_ON_CANCEL:
    case OP_ON_ANY:
    case OP_ON_CLEAR:
    case OP_SET_BREAK:
    case OP_BREAK:
    case OP_ON_RETURN: ExecInterrupt(r, op); return;
    case OP_JMP:
      if (!HaveOperands(r, 4)) return;
      return;
    default:
      if (op >= kOpOperatorBase && op < kOpAssignBase) ExecOperator(r, op);
      else if (op >= kOpAssignBase && op < kOpAssignElemBase) ExecAssign(r, op);
      else if (op >= kOpAssignElemBase && op < kOpAssignElemDiscardBase + 0x58) ExecAssignElem(r, op);
      else ExecFlow(r, op);
      return;
  }
}

// The dense form numbers; the label table in Dispatch lists them in this order.
enum TForm : uint8_t {
  kFormSlow,
  kFormPushInt,
  kFormPushStr,
  kFormLoad,
  kFormLetInt,
  kFormLetStr,
  kFormAddInt,
  kFormSubInt,
  kFormMulInt,
  kFormLeInt,
  kFormLtInt,
  kFormGeInt,
  kFormGtInt,
  kFormEqInt,
  kFormNeInt,
  kFormAddStr,
  kFormEqStr,
  kFormNeStr,
  kFormJmp,
  kFormJmpTrue,
  kFormJmpFalse,
  kFormElemAddInt,
  kFormCount,
};

constexpr int kOperInt(int oper) { return kOpOperatorBase + 8 * oper + kTypeInt; }
constexpr int kOperStr(int oper) { return kOpOperatorBase + 8 * oper + kTypeString; }

// Indexed by the whole 16-bit opcode, so the fetch needs no range check before the lookup.
constexpr int kFormTableSize = 0x10000;
struct TFormTable {
  uint8_t form[kFormTableSize];
};
constexpr TFormTable MakeFormTable() {
  TFormTable t{};
  t.form[OP_PUSH_INT] = kFormPushInt;
  t.form[OP_PUSH_STR] = kFormPushStr;
  t.form[OP_LOAD] = kFormLoad;
  t.form[kOpAssignDiscardBase + kTypeInt] = kFormLetInt;
  t.form[kOpAssignDiscardBase + kTypeString] = kFormLetStr;
  t.form[kOperInt(kOperAdd)] = kFormAddInt;
  t.form[kOperInt(kOperSub)] = kFormSubInt;
  t.form[kOperInt(kOperMul)] = kFormMulInt;
  t.form[kOperInt(kOperLe)] = kFormLeInt;
  t.form[kOperInt(kOperLt)] = kFormLtInt;
  t.form[kOperInt(kOperGe)] = kFormGeInt;
  t.form[kOperInt(kOperGt)] = kFormGtInt;
  t.form[kOperInt(kOperEq)] = kFormEqInt;
  t.form[kOperInt(kOperNe)] = kFormNeInt;
  t.form[kOperStr(kOperAdd)] = kFormAddStr;
  t.form[kOperStr(kOperEq)] = kFormEqStr;
  t.form[kOperStr(kOperNe)] = kFormNeStr;
  t.form[OP_JMP] = kFormJmp;
  t.form[OP_JMP_TRUE] = kFormJmpTrue;
  t.form[OP_JMP_FALSE] = kFormJmpFalse;
  t.form[kOpAssignElemDiscardBase + 8 * kAsgAdd + kTypeInt] = kFormElemAddInt;
  return t;
}
constexpr TFormTable kForms = MakeFormTable();

inline std::string_view StrView(const TValue& v) { return v.str ? v.str->view() : std::string_view(); }

// The hot registers live in locals so that stores into stack slots cannot be taken as
// changes of the frame's fields; every family handler sees them synced into the frame first,
// with the headroom it may push into without a check.
#define SORVIN_SYNC() (r.ip = ip, r.f->top = top)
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
#define SORVIN_SLOW(call)                                 \
  do {                                                    \
    SORVIN_SYNC();                                        \
    if (top >= limit) ReserveStackSlots(kStackHeadroom);  \
    call;                                                 \
    if (g_vm_state_word != kVmRun || !r.th) return;       \
    SORVIN_RELOAD();                                      \
  } while (0)
// Fetches the next opcode and jumps to its form. A form that has checked that its whole
// instruction and the next opcode lie inside the code continues with SORVIN_NEXT_FITS; the
// others let SORVIN_NEXT check the opcode's two bytes.
#define SORVIN_NEXT_FITS()                \
  do {                                    \
    op = RdOp(ip);                        \
    ip += 2;                              \
    goto* kLabels[kForms.form[op]];       \
  } while (0)
#define SORVIN_NEXT()                                    \
  do {                                                   \
    if (__builtin_expect(end - ip < 2, 0)) goto off_end; \
    SORVIN_NEXT_FITS();                                  \
  } while (0)
// The local slot at base + the operand's slot, when it lies in 1 .. below-1.
#define SORVIN_LOCAL_INDEX(below) (static_cast<uint32_t>(base + Rd16(ip + 6) - 1) < static_cast<uint32_t>((below) - 1))
// Pushing forms make sure the stack has room before they write above the top.
#define SORVIN_ROOM()                                         \
  do {                                                        \
    if (__builtin_expect(top >= limit, 0)) {                  \
      SORVIN_SYNC();                                          \
      ReserveStackSlots(kStackHeadroom);                      \
      s = r.th->stack.slots;                                  \
      limit = r.th->stack.capacity - kStackHeadroom;          \
    }                                                         \
  } while (0)
// An int result is mostly tested or stored at once: those two instructions are entered by a
// direct jump, which the branch predictor follows far better than the shared table jump. They
// still make every check of their own.
#define SORVIN_AFTER_INT_RESULT()                                  \
  do {                                                             \
    if (__builtin_expect(end - ip < 2, 0)) goto off_end;           \
    op = RdOp(ip);                                                 \
    ip += 2;                                                       \
    if (op == OP_JMP_FALSE || op == OP_JMP_TRUE) goto jmp_true;    \
    if (op == kOpAssignDiscardBase + kTypeInt) goto let_int;       \
    goto* kLabels[kForms.form[op]];                                \
  } while (0)
#define SORVIN_INT_BINARY(label, expr)                                              \
  label : {                                                                         \
    if (top - base < 2 || (s[top - 1].type | s[top - 2].type) != kTypeInt) goto slow; \
    int32_t x = s[top - 2].i, y = s[top - 1].i;                                     \
    uint32_t a = static_cast<uint32_t>(x), b = static_cast<uint32_t>(y);            \
    (void)a;                                                                        \
    (void)b;                                                                        \
    WriteIntPayload(s[top - 2], static_cast<int32_t>(expr));                        \
    --top;                                                                          \
    SORVIN_AFTER_INT_RESULT();                                                      \
  }

void Dispatch(TVm& r) {
  static void* const kLabels[] = {
      &&slow,  &&push_int, &&push_str, &&load,   &&let_int, &&let_str, &&add_int, &&sub_int,
      &&mul_int, &&le_int, &&lt_int,   &&ge_int, &&gt_int,  &&eq_int,  &&ne_int,  &&add_str,
      &&eq_str, &&ne_str,  &&jmp,      &&jmp_true, &&jmp_false, &&elem_add_int,
  };
  static_assert(sizeof kLabels / sizeof kLabels[0] == kFormCount);
  if (g_vm_state_word != kVmRun || !r.th) return;
  uint8_t* ip;
  TValue* s;
  int32_t top, base, limit;
  const uint8_t *begin, *end;
  int op;
  SORVIN_RELOAD();
  SORVIN_NEXT();

slow:
  SORVIN_SLOW(Slow(r, op));
  SORVIN_NEXT();

off_end:
  SORVIN_SLOW(RunOffEnd(r));
  SORVIN_NEXT();

push_int:
  if (end - ip < 4 + 2) goto slow;
  SORVIN_ROOM();
  WriteIntTemp(s[top++], Rd32(ip));
  ip += 4;
  SORVIN_NEXT_FITS();

push_str: {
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

load: {
  if (end - ip < kVarOperandSize + 2 || !SORVIN_LOCAL_INDEX(top)) goto slow;
  uint16_t flags = RdOp(ip);
  int32_t index = base + Rd16(ip + 6);
  if (flags == kPlainLocalInt) {
    if (s[index].type != kTypeInt) goto slow;
    SORVIN_ROOM();
    WriteIntTemp(s[top], s[index].i);
  } else if (flags == kPlainLocalString) {
    if (s[index].type != kTypeString || !s[index].str) goto slow;
    SORVIN_ROOM();
    TRefString* str = s[index].str;
    ++str->refcount;
    s[top] = s[index];
    s[top].name = 0;
    s[top].scope = kScopeLocal;
  } else {
    goto slow;
  }
  ++top;
  ip += kVarOperandSize;
  SORVIN_NEXT_FITS();
}

let_int: {  // = int into a local, dropped
  if (end - ip < kVarOperandSize + 2 || RdOp(ip) != kPlainLocalInt || top - base < 1 ||
      s[top - 1].type != kTypeInt || !SORVIN_LOCAL_INDEX(top - 1)) {
    goto slow;
  }
  int32_t index = base + Rd16(ip + 6);
  if (IsObjectType(s[index].type)) goto slow;
  WriteLocalInt(s[index], RdU32(ip + 2), s[top - 1].i);
  --top;
  ip += kVarOperandSize;
  SORVIN_NEXT_FITS();
}

let_str: {  // = string into a local, dropped: the top's reference moves into the variable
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

  SORVIN_INT_BINARY(add_int, a + b)
  SORVIN_INT_BINARY(sub_int, a - b)
  SORVIN_INT_BINARY(mul_int, a * b)
  SORVIN_INT_BINARY(le_int, x <= y)
  SORVIN_INT_BINARY(lt_int, x < y)
  SORVIN_INT_BINARY(ge_int, x >= y ? -1 : 0)
  SORVIN_INT_BINARY(gt_int, x > y)
  SORVIN_INT_BINARY(eq_int, x == y)
  SORVIN_INT_BINARY(ne_int, x != y)

add_str: {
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
ne_str: {
  if (top - base < 2 || s[top - 1].type != kTypeString || s[top - 2].type != kTypeString) goto slow;
  TValue& a = s[top - 2];
  TValue& b = s[top - 1];
  bool same = sjis::CompareIgnoreCase(StrView(a), StrView(b)) == 0;
  ReleaseString(b.str);
  ReleaseString(a.str);
  WriteFreshInt(a, same == (op == kOperStr(kOperEq)));
  --top;
  SORVIN_NEXT();
}

jmp_true:
jmp_false:
  if (end - ip < 4 || top <= base || s[top - 1].type != kTypeInt) goto slow;
  if ((s[--top].i != 0) != (op == OP_JMP_TRUE)) {
    ip += 4;
    SORVIN_NEXT();
  }
  // A taken conditional jump continues as the plain jump.
jmp: {
  if (end - ip < 4) goto slow;
  uintptr_t t = reinterpret_cast<uintptr_t>(ip + 4) + static_cast<uintptr_t>(static_cast<intptr_t>(Rd32(ip)));
  if (t < reinterpret_cast<uintptr_t>(begin) || t >= reinterpret_cast<uintptr_t>(end)) {
    SORVIN_SLOW(JumpTarget(r, ip + 4, Rd32(ip)); RunOffEnd(r));
    SORVIN_NEXT();
  }
  ip = reinterpret_cast<uint8_t*>(t);
  SORVIN_NEXT();
}

elem_add_int: {  // += int into one element of a local int array, dropped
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
  Dispatch(r);
  if (r.th && r.th == CurrentThread()) Flush(r);
}

}  // namespace sorvin
