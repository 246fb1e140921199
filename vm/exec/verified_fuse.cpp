// Superinstructions: the common sequences of script code, found in the decoded form and run as
// one handler. Only the first instruction of a sequence changes; a jump into the middle still
// lands on that instruction's own form.
#include "vm/exec/exec_fast.h"
#include "vm/exec/exec_forms.h"
#include "vm/exec/verified_code.h"
#include "vm/ops/opcodes.h"

namespace sorvin {
namespace {

bool IsCompare(int oper) { return oper >= kOperLe && oper <= kOperNe; }

bool PlainLocalInt(const TInsn& in) { return in.plain == kKindLoadLocal && in.flags == kPlainLocalInt; }
bool PlainLocalStr(const TInsn& in) { return in.plain == kKindLoadLocal && in.flags == kPlainLocalString; }
bool IntStep(const TInsn& in) {
  int inc = VarFlagInc(in.flags);
  return VarFlagType(in.flags) == kTypeInt && inc >= 1 && inc <= 4;
}
bool CondJump(const TInsn& in) { return in.plain == kKindJmpFalse || in.plain == kKindJmpTrue; }

// The compare's truth for x < y, x == y, x > y as bits 0-2, inverted when the jump is taken
// on false.
uint8_t JumpMask(int oper, uint8_t sense) {
  uint8_t m = 0;
  switch (oper) {
    case kOperLt:
      m = 1;
      break;
    case kOperLe:
      m = 3;
      break;
    case kOperEq:
      m = 2;
      break;
    case kOperNe:
      m = 5;
      break;
    case kOperGe:
      m = 6;
      break;
    default:  // gt
      m = 4;
      break;
  }
  return sense ? m : static_cast<uint8_t>(~m & 7);
}

void Fuse(TInsn& first, uint8_t kind, uint16_t span, const TInsn& last) {
  first.kind = kind;
  first.span = span;
  first.after = last.next;
}

void FuseAt(TDecodedCode& dc, TInsn& in) {
  auto at = [&](int32_t k) -> const TInsn* { return k >= 0 ? &dc.insns[static_cast<size_t>(k)] : nullptr; };
  const TInsn* n1 = at(in.next);
  const TInsn* n2 = n1 ? at(n1->next) : nullptr;
  const TInsn* n3 = n2 ? at(n2->next) : nullptr;
  if (!n1) return;
  if (PlainLocalInt(in)) {
    bool int_op = n2 && n2->plain == kKindIntBinary;
    if (n1->plain == kKindPushInt && int_op && IsCompare(n2->oper) && n3 && CondJump(*n3)) {
      in.a = n1->a;
      in.b = n3->a;
      in.sense = JumpMask(n2->oper, n3->sense);
      Fuse(in, kKindCompareJump, 4, *n3);
    } else if (PlainLocalInt(*n1) && n1->slot < in.depth && int_op && IsCompare(n2->oper) && n3 &&
               CondJump(*n3)) {
      in.a = n1->slot;
      in.b = n3->a;
      in.sense = JumpMask(n2->oper, n3->sense);
      Fuse(in, kKindCompareJumpLL, 4, *n3);
    } else if (n1->plain == kKindPushInt && int_op) {
      in.a = n1->a;
      in.oper = n2->oper;
      Fuse(in, kKindLoadPushOp, 3, *n2);
    } else if (n1->plain == kKindAssignLocalInt) {
      in.a = n1->slot;
      in.oper = n1->oper;
      Fuse(in, kKindLoadAssignLocal, 2, *n1);
    }
    return;
  }
  // A dropped ++/-- only changes the variable by one.
  int step = VarFlagInc(in.flags) == 1 || VarFlagInc(in.flags) == 3 ? 1 : -1;
  if (in.plain == kKindLoadLocal && IntStep(in) && n1->plain == kKindPop) {
    in.a = step;
    Fuse(in, kKindIncLocalPop, 2, *n1);
    return;
  }
  if (in.plain == kKindLoadGlobal && IntStep(in) && n1->plain == kKindPop) {
    in.a = step;
    Fuse(in, kKindIncGlobalPop, 2, *n1);
    return;
  }
  if (in.plain == kKindPushInt && (n1->plain == kKindAssignLocalInt || n1->plain == kKindLetLocalInt)) {
    in.slot = n1->slot;
    in.name = n1->name;
    in.oper = n1->oper;
    Fuse(in, kKindPushAssignLocal, 2, *n1);
    return;
  }
  if (in.plain == kKindPushInt && n1->plain == kKindAssignGlobalInt) {
    in.flags = n1->flags;
    in.name = n1->name;
    in.oper = n1->oper;
    in.b = n1->pos;
    Fuse(in, kKindPushAssignGlobal, 2, *n1);
    return;
  }
  if (PlainLocalStr(in) && n1->plain == kKindPushStr && n2 &&
      (n2->op == OperStr(kOperEq) || n2->op == OperStr(kOperNe)) && n3 && CondJump(*n3)) {
    in.a = n1->a;
    in.b = n1->b;
    in.name = static_cast<uint32_t>(n3->a);
    in.oper = static_cast<uint8_t>(n2->op == OperStr(kOperEq) ? kOperEq : kOperNe);
    in.sense = n3->sense;
    Fuse(in, kKindStrEqJump, 4, *n3);
    return;
  }
  if (PlainLocalStr(in) && PlainLocalStr(*n1) && n1->slot < in.depth && n2 && n2->op == OperStr(kOperAdd)) {
    in.a = n1->slot;
    if (n3 && n3->plain == kKindLetLocalStr) {
      in.b = n3->slot;
      in.name = n3->name;
      Fuse(in, kKindJoinLocalsInto, 4, *n3);
    } else {
      Fuse(in, kKindLoadLoadAddStr, 3, *n2);
    }
  }
}

// A fused step whose span ends in a plain jump takes the jump itself; an int result that is
// returned or passed to a call at once goes straight to the return or the call.
void FuseTail(TDecodedCode& dc, TInsn& in) {
  if (in.after < 0) return;
  const TInsn& tail = dc.insns[static_cast<size_t>(in.after)];
  if (tail.plain == kKindJmp && (in.kind == kKindIncLocalPop || in.kind == kKindPushAssignLocal)) {
    in.kind = in.kind == kKindIncLocalPop ? kKindIncLocalJump : kKindPushAssignLocalJump;
    in.b = tail.a;
    ++in.span;
    in.after = -1;
  } else if (tail.plain == kKindCall && in.kind == kKindLoadPushOp) {
    in.kind = kKindLoadPushOpCall;
  } else if (tail.plain == kKindReturn && in.kind == in.plain &&
             (PlainLocalInt(in) || in.kind == kKindIntBinary)) {
    in.kind = in.kind == kKindIntBinary ? kKindIntBinaryReturn : kKindLoadLocalReturn;
    in.span = 2;
  }
}

}  // namespace

void FuseSuperinstructions(TDecodedCode& dc) {
  for (TInsn& in : dc.insns) FuseAt(dc, in);
  for (TInsn& in : dc.insns) FuseTail(dc, in);
}

}  // namespace sorvin
