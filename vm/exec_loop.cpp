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

// Both operands ints above the frame base: the fast path may work in place.
inline bool IntPair(TVm& r) {
  int32_t t = r.f->top;
  return t - r.f->base >= 2 && (r.th->stack.slots[t - 1].type | r.th->stack.slots[t - 2].type) == kTypeInt;
}

#define SORVIN_INT_BINARY(code, expr)                 \
  case code:                                          \
    if (IntPair(r)) {                                 \
      TValue* s = r.th->stack.slots + r.f->top - 2;   \
      uint32_t a = static_cast<uint32_t>(s[0].i);     \
      uint32_t b = static_cast<uint32_t>(s[1].i);     \
      (void)a; (void)b;                               \
      s[0].i = static_cast<int32_t>(expr);            \
      --r.f->top;                                     \
    } else {                                          \
      ExecOperator(r, op);                            \
    }                                                 \
    break;

void Dispatch(TVm& r) {
  while (g_vm_state_word == kVmRun) {
    if (r.f->top + kStackHeadroom >= r.th->stack.capacity) ReserveStackSlots(kStackHeadroom);
    if (r.f->code_end - r.ip < 2) {
      RunOffEnd(r);
      continue;
    }
    int op = static_cast<uint16_t>(Rd16(r.ip));
    r.ip += 2;
    switch (op) {
      case OP_PUSH_INT:
        if (!HaveOperands(r, 4)) break;
        PushIntRaw(r, Rd32(r.ip));
        r.ip += 4;
        break;
      case OP_LOAD: {
        if (r.f->code_end - r.ip >= kVarOperandSize && Rd16(r.ip) == kPlainLocalInt) {
          int32_t index = r.f->base + Rd16(r.ip + 6);
          if (index >= 1 && index < r.f->top && r.th->stack.slots[index].type == kTypeInt) {
            PushIntRaw(r, r.th->stack.slots[index].i);
            r.ip += kVarOperandSize;
            break;
          }
        }
        ExecLoad(r);
        break;
      }
      case kOpAssignDiscardBase: {  // = int into a local, dropped
        if (r.f->code_end - r.ip >= kVarOperandSize && Rd16(r.ip) == kPlainLocalInt &&
            r.f->top - r.f->base >= 1 && TopSlot(r).type == kTypeInt) {
          int32_t index = r.f->base + Rd16(r.ip + 6);
          if (index >= 1 && index < r.f->top - 1) {
            TValue& dst = r.th->stack.slots[index];
            if (!IsObjectType(dst.type)) {
              dst.type = kTypeInt;
              dst.i = TopSlot(r).i;
              --r.f->top;
              r.ip += kVarOperandSize;
              break;
            }
          }
        }
        ExecAssign(r, op);
        break;
      }
      SORVIN_INT_BINARY(0x118, a + b)
      SORVIN_INT_BINARY(0x120, a - b)
      SORVIN_INT_BINARY(0x100, a * b)
      SORVIN_INT_BINARY(0x138, s[0].i <= s[1].i)
      SORVIN_INT_BINARY(0x140, s[0].i < s[1].i)
      SORVIN_INT_BINARY(0x148, s[0].i >= s[1].i ? -1 : 0)
      SORVIN_INT_BINARY(0x150, s[0].i > s[1].i)
      SORVIN_INT_BINARY(0x158, s[0].i == s[1].i)
      SORVIN_INT_BINARY(0x160, s[0].i != s[1].i)
      case OP_JMP: {
        if (!HaveOperands(r, 4)) break;
        uint8_t* t = JumpTarget(r, r.ip + 4, Rd32(r.ip));
        if (t) r.ip = t; else RunOffEnd(r);
        break;
      }
      case OP_JMP_TRUE:
      case OP_JMP_FALSE:
        if (r.f->top > r.f->base && TopSlot(r).type == kTypeInt && r.f->code_end - r.ip >= 4) {
          bool truth = TopSlot(r).i != 0;
          --r.f->top;
          if (truth == (op == OP_JMP_TRUE)) {
            uint8_t* t = JumpTarget(r, r.ip + 4, Rd32(r.ip));
            if (t) r.ip = t; else RunOffEnd(r);
          } else {
            r.ip += 4;
          }
          break;
        }
        ExecFlow(r, op);
        break;
      case OP_CALL:
      case OP_CALL_DISCARD: ExecCall(r, op); break;
      case OP_RETURN: ExecReturn(r); break;
      case OP_ARGCHECK: ExecArgCheck(r); break;
      case OP_LOCALS: ExecLocals(r); break;
      case OP_SYSCALL:
      case OP_SYSCALL_DISCARD: ExecSyscall(r, op); break;
      case OP_LOAD_ELEM: ExecLoadElem(r); break;
      case OP_LINE: ExecLine(r); break;
      case OP_TEXT:
      case OP_MESSAGE:
      case OP_CTRL: ExecText(r, op); break;
      case OP_ON_DECIDE:
      case OP_ON_AUX:
      case OP_ON_CANCEL:
      case OP_ON_ANY:
      case OP_ON_CLEAR:
      case OP_SET_BREAK:
      case OP_BREAK:
      case OP_ON_RETURN: ExecInterrupt(r, op); break;
      default:
        if (op >= kOpOperatorBase && op < kOpAssignBase) ExecOperator(r, op);
        else if (op >= kOpAssignBase && op < kOpAssignElemBase) ExecAssign(r, op);
        else if (op >= kOpAssignElemBase && op < kOpAssignElemDiscardBase + 0x58) ExecAssignElem(r, op);
        else ExecFlow(r, op);
        break;
    }
  }
}

#undef SORVIN_INT_BINARY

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
