// The general path of the dispatch loop: every form it does not handle inline, and the inline
// forms whose operands did not fit their fast shape. The family handler repeats every check and
// reports what is wrong.
#include "vm/exec/exec.h"
#include "vm/ops/opcodes.h"

namespace sorvin {

void ExecGeneral(TVm& r, int op) {
  switch (op) {
    case OP_PUSH_INT:
      if (!HaveOperands(r, 4)) return;
      PushIntRaw(r, Rd32(r.ip));
      r.ip += 4;
      return;
    case OP_LOAD:
      ExecLoad(r);
      return;
    case OP_CALL:
    case OP_CALL_DISCARD:
      ExecCall(r, op);
      return;
    case OP_RETURN:
      ExecReturn(r);
      return;
    case OP_ARGCHECK:
      ExecArgCheck(r);
      return;
    case OP_LOCALS:
      ExecLocals(r);
      return;
    case OP_SYSCALL:
    case OP_SYSCALL_DISCARD:
      ExecSyscall(r, op);
      return;
    case OP_LOAD_ELEM:
      ExecLoadElem(r);
      return;
    case OP_LINE:
      ExecLine(r);
      return;
    case OP_TEXT:
    case OP_MESSAGE:
    case OP_CTRL:
      ExecText(r, op);
      return;
    case OP_ON_DECIDE:
    case OP_ON_AUX:
    case OP_ON_CANCEL:
    case OP_ON_ANY:
    case OP_ON_CLEAR:
    case OP_SET_BREAK:
    case OP_BREAK:
    case OP_ON_RETURN:
      ExecInterrupt(r, op);
      return;
    case OP_JMP:
      if (!HaveOperands(r, 4)) return;
      return;
    default:
      if (op >= kOpOperatorBase && op < kOpAssignBase)
        ExecOperator(r, op);
      else if (op >= kOpAssignBase && op < kOpAssignElemBase)
        ExecAssign(r, op);
      else if (op >= kOpAssignElemBase && op < kOpAssignElemDiscardBase + 0x58)
        ExecAssignElem(r, op);
      else
        ExecFlow(r, op);
      return;
  }
}

}  // namespace sorvin
