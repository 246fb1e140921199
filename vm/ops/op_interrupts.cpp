// Interrupt, break and on-return targets of the current frame.
#include "vm/exec/exec.h"
#include "vm/ops/opcodes.h"

namespace sorvin {
namespace {

// A pending press takes the target at once: the frame continues there.
void TakeIfPending(TVm& r, int32_t& stamp, uint8_t*& target) {
  // Stamp and target are both cleared, so one press is taken once. Without a target the press
  // stays pending.
  if (!stamp || !target) return;
  r.ip = target;
  target = nullptr;
  r.f->wait_until = r.f->wait_aux = 0;
  stamp = 0;
}

// Searches from the innermost frame outwards and uses the first target still ahead of its frame's
// position. For an outer frame only the saved code position changes, so the inner calls finish
// first.
void Break(TVm& r) {
  for (int32_t d = r.th->depth; d >= 0; --d) {
    TCallFrame& f = r.th->frames[d];
    // The running frame's live position is in ip; its code field may be behind.
    uint8_t* pos = d == r.th->depth ? r.ip : f.code;
    if (!f.break_target || !Ahead(f.break_target, pos)) continue;
    if (d == r.th->depth)
      r.ip = f.break_target;
    else
      f.code = f.break_target;
    f.break_target = nullptr;
    f.wait_until = f.wait_aux = 0;
    return;
  }
}

}  // namespace

void ExecInterrupt(TVm& r, int op) {
  TScriptThread& th = *r.th;
  TCallFrame& f = *r.f;
  // Clear and break carry no operand, so they are handled before the four bytes are read.
  if (op == OP_ON_CLEAR) {
    f.decide_target = f.cancel_target = f.aux_target = nullptr;
    return;
  }
  if (op == OP_BREAK) {
    Break(r);
    return;
  }
  if (!HaveOperands(r, 4)) return;
  uint8_t* target = JumpTarget(r, r.ip + 4, Rd32(r.ip));
  // Stepped over before TakeIfPending, which may replace ip with the target.
  r.ip += 4;
  switch (op) {
    case OP_ON_DECIDE:
      f.decide_target = target;
      TakeIfPending(r, th.pending_decide, f.decide_target);
      break;
    case OP_ON_AUX:
      f.aux_target = target;
      TakeIfPending(r, th.pending_aux, f.aux_target);
      break;
    case OP_ON_CANCEL:
      f.cancel_target = target;
      TakeIfPending(r, th.pending_cancel, f.cancel_target);
      break;
    case OP_ON_ANY:
      // A pending press consumes only its own target; the others stay armed.
      f.decide_target = f.aux_target = f.cancel_target = target;
      TakeIfPending(r, th.pending_decide, f.decide_target);
      TakeIfPending(r, th.pending_aux, f.aux_target);
      TakeIfPending(r, th.pending_cancel, f.cancel_target);
      break;
    case OP_SET_BREAK:
      f.break_target = target;
      break;
    case OP_ON_RETURN:
      // ExecReturn continues there once instead of leaving the frame.
      f.return_target = target;
      f.wait_until = f.wait_aux = 0;
      break;
    default:
      break;
  }
}

}  // namespace sorvin
