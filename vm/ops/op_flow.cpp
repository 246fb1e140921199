// Pushes of literals, pops, conditional jumps, switch and case, the jump table and the
// conversions.
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/exec/exec.h"
#include "vm/ops/opcodes.h"
#include "vm/values/var_table.h"

namespace sorvin {
namespace {

// The switch stores its subject as a thread-scope variable under this code and the cases look it
// up there, so both must use the same name and scope.
constexpr uint32_t kSwitchSubject = 0x11F91FD3u;

// A string of size 1 or less is false. An array is true as soon as it exists, whatever its
// elements hold.
bool Truth(const TValue& v) {
  switch (v.type) {
    case kTypeFloat:
      return FloatFromBits(v.bits) != 0.0f;
    case kTypeString:
      return v.str && v.str->size > 1;
    case kTypeInt:
      return v.i != 0;
    default:
      return v.arr != nullptr;
  }
}

// Jumps by the s32 operand at ip when `take`, else steps over it.
void JumpIf(TVm& r, bool take) {
  if (!take) {
    r.ip += 4;
    return;
  }
  // The distance counts from the byte after the operand, where a jump not taken also continues.
  uint8_t* t = JumpTarget(r, r.ip + 4, Rd32(r.ip));
  if (t)
    r.ip = t;
  else
    RunOffEnd(r);
}

TValue* Subject() {
  TValue rec;
  rec.name = kSwitchSubject;
  rec.scope = kScopeThread;
  return FindVariable(rec, TSlotOperand());
}

bool IsNumber(const TValue& v) { return v.type == kTypeInt || v.type == kTypeFloat; }

// The case's relation as ints or as floats.
template <typename T>
bool CaseCompare(int op, T a, T b) {
  switch (op) {
    case OP_CASE:
      return a == b;
    case OP_CASE_GT:
      return a > b;
    case OP_CASE_LT:
      return a < b;
    case OP_CASE_LE:
      return a <= b;
    default:
      return a >= b;
  }
}

// Whether the case's relation between top and the subject holds.
bool CaseHolds(int op, const TValue& top, const TValue& subj) {
  // The case value is the left side: OP_CASE_GT holds for a case value of 5 and a subject of 3.
  // Strings match regardless of letter case, arrays only when both are the same object, and an int
  // with a float as floats, so 2 equals 2.0.
  if (op == OP_CASE) {
    if (top.type == kTypeString)
      return subj.type == kTypeString && sjis::CompareIgnoreCase(StrOf(top), StrOf(subj)) == 0;
    if (IsArrayType(top.type)) return IsArrayType(subj.type) && top.arr == subj.arr;
    if (!IsNumber(subj)) return false;
  } else if (!IsNumber(top) || !IsNumber(subj)) {
    return true;  // ordered cases never jump for strings and arrays
  }
  if (top.type == kTypeInt && subj.type == kTypeInt) return CaseCompare(op, top.i, subj.i);
  return CaseCompare(op, FloatOf(top), FloatOf(subj));
}

void PushString(TVm& r) {
  std::string_view bytes;
  if (!ReadCodeString(r, bytes)) return;
  TValue s;
  s.type = kTypeString;
  s.str = NewRefString(bytes);
  PushRaw(r, s);
}

void JumpTable(TVm& r) {
  if (!HaveOperands(r, 2)) return;
  int32_t n = Rd16(r.ip);
  r.ip += 2;
  NeedValues(r, 1);
  int32_t index = IntOf(TopSlot(r));
  // Popped before the count is tested, so an empty table consumes the index too.
  PopRelease(r);
  if (n <= 0) return;
  if (!HaveOperands(r, 4 * n)) return;
  // An index outside the table takes the last entry. With n = 3 and index 7, entry 2 is read at ip
  // + 8 and its distance counts from ip + 12.
  if (index < 0 || index >= n) index = n - 1;
  const uint8_t* entry = r.ip + 4 * index;
  uint8_t* t = JumpTarget(r, entry + 4, Rd32(entry));
  if (t)
    r.ip = t;
  else
    RunOffEnd(r);
}

}  // namespace

void ExecFlow(TVm& r, int op) {
  switch (op) {
    case OP_PUSH_STR:
      PushString(r);
      return;
    case OP_PUSH_FLOAT:
      if (!HaveOperands(r, 4)) return;
      PushFloatRaw(r, FloatFromBits(RdU32(r.ip)));
      r.ip += 4;
      return;
    case OP_POP:
      // Values below base belong to the caller and must stay out of reach.
      if (Top(r) > r.f->base)
        PopRelease(r);
      else
        ReportScriptError("%s", Jp("スタックに値がありません。"));
      return;
    case OP_JMP_TRUE:
    case OP_JMP_FALSE: {
      if (!HaveOperands(r, 4)) return;
      NeedValues(r, 1);
      // Read before the pop, which may free a string.
      bool truth = Truth(TopSlot(r));
      PopRelease(r);
      JumpIf(r, truth == (op == OP_JMP_TRUE));
      return;
    }
    case OP_SWITCH: {
      if (!HaveOperands(r, 4)) return;
      NeedValues(r, 1);
      TValue rec = TopSlot(r);  // the reference moves into the subject
      --Top(r);
      rec.name = kSwitchSubject;
      rec.scope = kScopeThread;
      StoreVariable(rec, TSlotOperand());
      JumpIf(r, true);
      return;
    }
    case OP_CASE:
    case OP_CASE_GT:
    case OP_CASE_LT:
    case OP_CASE_LE:
    case OP_CASE_GE: {
      if (!HaveOperands(r, 4)) return;
      NeedValues(r, 1);
      TValue zero;
      zero.i = 0;
      const TValue* subj = Subject();
      // A case jumps away when its relation fails and runs on when it holds.
      JumpIf(r, !CaseHolds(op, TopSlot(r), subj ? *subj : zero));
      return;
    }
    case OP_TO_INT:
      NeedValues(r, 1);
      // Drops the fraction toward zero, 2.9 to 2 and -2.9 to -2; other types stay as they are.
      if (TopSlot(r).type == kTypeFloat) SetInt(TopSlot(r), TruncToInt(FloatOf(TopSlot(r))));
      return;
    case OP_TO_FLOAT:
      NeedValues(r, 1);
      // Ints beyond 2^24 may be rounded: 16777217 becomes 16777216.
      if (TopSlot(r).type == kTypeInt) SetFloat(TopSlot(r), static_cast<float>(TopSlot(r).i));
      return;
    case OP_JMP_TABLE:
      JumpTable(r);
      return;
    default:
      ReportUnknownOpcode(r, op);
      return;
  }
}

}  // namespace sorvin
