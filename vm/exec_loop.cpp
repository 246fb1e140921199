// The fetch-and-dispatch loop of a thread's turn. The common int and local-variable forms are
// handled inline; every other form, and every unusual operand, goes to its family handler.
#include "platform/text_encoding.h"
#include "vm/exec.h"
#include "vm/opcodes.h"
#include "vm/script_error.h"
#include "vm/value_stack.h"

namespace sorvin {
namespace {

bool g_executing = false;

constexpr uint16_t kPlainLocalInt = VarFlags(0, 0, kScopeLocal, kTypeInt, 0);

// Every form the loop does not handle inline.
void Slow(TVm& r, int op) {
  switch (op) {
    case OP_PUSH_INT:
      HaveOperands(r, 4);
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

// The hot registers live in locals so that stores into stack slots cannot be taken as
// changes of the frame's fields; every family handler sees them synced into the frame first.
#define SORVIN_SYNC() (r.ip = ip, r.f->top = top)
#define SORVIN_SLOW(call)                          \
  do {                                             \
    SORVIN_SYNC();                                 \
    call;                                          \
    if (g_vm_state_word != kVmRun || !r.th) return; \
    ip = r.ip;                                     \
    s = r.th->stack.slots;                         \
    top = r.f->top;                                \
    base = r.f->base;                              \
    end = r.f->code_end;                           \
    limit = r.th->stack.capacity - kStackHeadroom; \
  } while (0)

#define SORVIN_INT_BINARY(code, expr)                                        \
  case code:                                                                 \
    if (top - base >= 2 && (s[top - 1].type | s[top - 2].type) == kTypeInt) { \
      int32_t x = s[top - 2].i, y = s[top - 1].i;                            \
      uint32_t a = static_cast<uint32_t>(x), b = static_cast<uint32_t>(y);   \
      (void)a; (void)b;                                                      \
      s[top - 2].i = static_cast<int32_t>(expr);                             \
      --top;                                                                 \
      continue;                                                              \
    }                                                                        \
    SORVIN_SLOW(ExecOperator(r, op));                                        \
    continue;

void Dispatch(TVm& r) {
  if (g_vm_state_word != kVmRun || !r.th) return;
  uint8_t* ip = r.ip;
  TValue* s = r.th->stack.slots;
  int32_t top = r.f->top;
  int32_t base = r.f->base;
  const uint8_t* end = r.f->code_end;
  int32_t limit = r.th->stack.capacity - kStackHeadroom;
  for (;;) {
    if (top >= limit) SORVIN_SLOW(ReserveStackSlots(kStackHeadroom));
    if (end - ip < 2) {
      SORVIN_SLOW(RunOffEnd(r));
      continue;
    }
    int op = static_cast<uint16_t>(Rd16(ip));
    ip += 2;
    switch (op) {
      case OP_PUSH_INT:
        if (end - ip < 4) break;
        s[top].type = kTypeInt;
        s[top].scope = kScopeLocal;
        s[top].arr = nullptr;
        s[top].i = Rd32(ip);
        ++top;
        ip += 4;
        continue;
      case OP_LOAD:
        if (end - ip >= kVarOperandSize && Rd16(ip) == kPlainLocalInt) {
          int32_t index = base + Rd16(ip + 6);
          if (index >= 1 && index < top && s[index].type == kTypeInt) {
            int32_t v = s[index].i;
            s[top].type = kTypeInt;
            s[top].scope = kScopeLocal;
            s[top].arr = nullptr;
            s[top].i = v;
            ++top;
            ip += kVarOperandSize;
            continue;
          }
        }
        SORVIN_SLOW(ExecLoad(r));
        continue;
      case kOpAssignDiscardBase:  // = int into a local, dropped
        if (end - ip >= kVarOperandSize && Rd16(ip) == kPlainLocalInt && top - base >= 1 &&
            s[top - 1].type == kTypeInt) {
          int32_t index = base + Rd16(ip + 6);
          if (index >= 1 && index < top - 1 && !IsObjectType(s[index].type)) {
            s[index].type = kTypeInt;
            s[index].i = s[top - 1].i;
            --top;
            ip += kVarOperandSize;
            continue;
          }
        }
        SORVIN_SLOW(ExecAssign(r, op));
        continue;
      SORVIN_INT_BINARY(0x118, a + b)
      SORVIN_INT_BINARY(0x120, a - b)
      SORVIN_INT_BINARY(0x100, a * b)
      SORVIN_INT_BINARY(0x138, x <= y)
      SORVIN_INT_BINARY(0x140, x < y)
      SORVIN_INT_BINARY(0x148, x >= y ? -1 : 0)
      SORVIN_INT_BINARY(0x150, x > y)
      SORVIN_INT_BINARY(0x158, x == y)
      SORVIN_INT_BINARY(0x160, x != y)
      case OP_JMP:
      case OP_JMP_TRUE:
      case OP_JMP_FALSE: {
        if (end - ip < 4) break;
        bool take = true;
        if (op != OP_JMP) {
          if (top <= base || s[top - 1].type != kTypeInt) break;
          take = (s[top - 1].i != 0) == (op == OP_JMP_TRUE);
          --top;
        }
        if (!take) {
          ip += 4;
          continue;
        }
        uintptr_t t = reinterpret_cast<uintptr_t>(ip + 4) + static_cast<uintptr_t>(static_cast<intptr_t>(Rd32(ip)));
        if (t >= reinterpret_cast<uintptr_t>(r.f->code_begin) && t < reinterpret_cast<uintptr_t>(end)) {
          ip = reinterpret_cast<uint8_t*>(t);
          continue;
        }
        SORVIN_SLOW(JumpTarget(r, ip + 4, Rd32(ip)); RunOffEnd(r));
        continue;
      }
      default: break;
    }
    SORVIN_SLOW(Slow(r, op));
  }
}

#undef SORVIN_INT_BINARY
#undef SORVIN_SLOW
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
