// Loading and assigning plain variables of every scope.
#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/exec/exec.h"
#include "vm/ops/opcodes.h"
#include "vm/values/var_table.h"

namespace sorvin {
namespace {

// Builds a lookup key with name, scope and type but no value; FindOrCreate turns the same record
// into the new variable when the search fails.
TValue Record(const TVarRef& v, int32_t type) {
  TValue rec;
  rec.name = v.name;
  rec.scope = v.scope;
  rec.type = type;
  return rec;
}

TValue DefaultOf(int32_t type) {
  TValue d;
  d.type = type;
  InitValueObject(d);
  return d;
}

// The variable, created empty with `type` when missing; none for a bad scope or local slot.
TValue* FindOrCreate(const TVarRef& v, int32_t type) {
  // A negative scope marks an operand that names no variable. Callers must handle the null result
  // and still keep the stack balanced.
  if (v.scope < 0) return nullptr;
  TValue rec = Record(v, type);
  if (TValue* found = FindVariable(rec, TSlotOperand(v.slot))) return found;
  if (v.scope == kScopeLocal) return nullptr;
  InitValueObject(rec);
  return StoreVariable(rec, TSlotOperand(v.slot));
}

// The match is one-sided: a float operand accepts an int variable, but an int operand does not
// accept a float one.
bool Compatible(int32_t operand, int32_t variable) {
  return operand == variable || (operand == kTypeFloat && variable == kTypeInt);
}

void ReportTypeMismatch() {
  ReportScriptError(
      "%s", Jp("発見した変数のタイプが違うエラー\nスタックに積まれて居ないのに参照したんではないか？"));
}

}  // namespace

// Increment modes 5-7 have no meaning and load plainly.
int32_t ApplyIntLoad(int32_t& cell, uint16_t flags) {
  // The step is done unsigned so that the highest int wraps to the lowest. Modes 1 and 2 yield the
  // new value, 3 and 4 the old one, and the modifier then changes only what is returned. With a
  // cell of 5, mode 1 and modifier 1 store 6 and return -6; mode 3 without a modifier stores 6 and
  // returns 5.
  uint32_t x = static_cast<uint32_t>(cell), out = x;
  switch (VarFlagInc(flags)) {
    case 1:
      out = cell = static_cast<int32_t>(x + 1);
      break;
    case 2:
      out = cell = static_cast<int32_t>(x - 1);
      break;
    case 3:
      cell = static_cast<int32_t>(x + 1);
      break;
    case 4:
      cell = static_cast<int32_t>(x - 1);
      break;
    default:
      break;
  }
  switch (VarFlagModifier(flags)) {
    case 1:
      return static_cast<int32_t>(0u - out);
    case 2:
      return out == 0;
    case 3:
      return static_cast<int32_t>(~out);
    default:
      return static_cast<int32_t>(out);
  }
}

// The increment modes match ApplyIntLoad, but negation is the only modifier that acts on a float;
// the others return the value unchanged.
float ApplyFloatLoad(uint32_t& bits, uint16_t flags) {
  float x = FloatFromBits(bits), out = x;
  switch (VarFlagInc(flags)) {
    case 1:
      out = x + 1.0f;
      bits = BitsFromFloat(out);
      break;
    case 2:
      out = x - 1.0f;
      bits = BitsFromFloat(out);
      break;
    case 3:
      bits = BitsFromFloat(x + 1.0f);
      break;
    case 4:
      bits = BitsFromFloat(x - 1.0f);
      break;
    default:
      break;
  }
  return VarFlagModifier(flags) == 1 ? -out : out;
}

void ExecLoad(TVm& r) {
  TVarRef v;
  if (!ReadVarRef(r, v, false)) return;
  TValue* var = FindOrCreate(v, v.type);
  if (var && !Compatible(v.type, var->type)) {
    ReportTypeMismatch();
    var = nullptr;
  }
  // A variable that is missing or of the wrong type still pushes one default value, so the code
  // that follows finds the stack depth it expects.
  if (!var) {
    PushRaw(r, DefaultOf(v.type));
    return;
  }
  if (v.type == kTypeInt) {
    PushIntRaw(r, ApplyIntLoad(var->i, v.flags));
  } else if (v.type == kTypeFloat) {
    PushFloatRaw(r, ApplyFloatLoad(var->bits, v.flags));
  } else if (!var->arr) {
    PushRaw(r, DefaultOf(v.type));
  } else {
    TValue copy;
    CopyValue(copy, *var);
    // Without its name and scope the copy is a plain temporary on the stack, not a second entry
    // for the variable.
    copy.name = 0;
    copy.scope = kScopeLocal;
    PushRaw(r, copy);
  }
}

namespace {

constexpr bool AssignDefined(int oper, int type) {
  switch (oper) {
    case kAsgLet:
      return type <= kTypeStringArray;
    case kAsgAdd:
      return type <= kTypeString;
    case kAsgMul:
    case kAsgDiv:
    case kAsgSub:
      return type <= kTypeFloat;
    // Opcodes past the last operator (or) decode to an operator number without one.
    default:
      // The bound also protects kArithOfAssign, whose last index is 10: opcode 0x208 decodes to
      // (0x208 - 0x1B0) >> 3 = 11 and is refused here.
      return oper <= kAsgOr && type == kTypeInt;
  }
}

// Converts the top slot in place before storing, so an assignment that keeps its value leaves the
// converted one on the stack, not the original operand.
void Let(TVm& r, const TVarRef& v, int type) {
  TValue& top = TopSlot(r);
  if (type == kTypeInt || type == kTypeFloat) {
    if (IsObjectType(top.type)) ReportTypeMismatch();
    if (type == kTypeInt)
      SetInt(top, top.type == kTypeFloat ? TruncToInt(FloatOf(top)) : IntOf(top));
    else
      SetFloat(top, FloatOf(top));
  } else if (top.type != type) {
    ReportTypeMismatch();
    ReleaseValue(top);
    top = DefaultOf(type);
  }
  // With no variable to write, the converted value stays on the stack for ExecAssign to keep or
  // pop.
  if (v.scope < 0) return;
  TValue rec;
  // The variable gets its own copy because ExecAssign may release the top slot right afterwards.
  CopyValue(rec, top);
  rec.name = v.name;
  rec.scope = v.scope;
  StoreVariable(rec, TSlotOperand(v.slot));
}

void StringAppend(TVm& r, const TVarRef& v, bool kept) {
  // The operand leaves the stack before the lookup: a local slot that names the operand's own
  // slot is then no variable, rather than one written above the top and lost with its string.
  TValue addend = TopSlot(r);
  --r.f->top;
  TValue* var = FindOrCreate(v, kTypeString);
  TValue made;
  made.type = kTypeString;
  // The join reads the old string of the variable, so it must come before ReleaseValue(*var)
  // below.
  made.str = NewJoinedString(var ? StrOf(*var) : std::string_view(), StrOf(addend));
  ReleaseValue(addend);
  if (var) {
    TValue rec = made;
    rec.name = v.name;
    rec.scope = v.scope;
    // When the value is kept, the variable and the stack share one string, and each needs its own
    // reference.
    if (kept) ++made.str->refcount;
    ReleaseValue(*var);
    *var = rec;
  }
  if (kept)
    PushRaw(r, made);
  else if (!var)
    ReleaseValue(made);
}

void Compound(TVm& r, const TVarRef& v, int oper, int type) {
  TValue& top = TopSlot(r);
  // A missing variable is created with the type of the operand on the stack, or as int for an
  // object, not with the type in the opcode.
  TValue* var = FindOrCreate(v, IsObjectType(top.type) ? int{kTypeInt} : int{top.type});
  TValue none;
  // Without a variable the operator works on a throwaway cell, so the stack still receives a
  // result. The variable is the left operand: 5 with a subtraction of 8 leaves -3 in both places.
  TValue& cell = var ? *var : none;
  if (type == kTypeInt) {
    int32_t x = IntArith(kArithOfAssign[oper], IntOf(cell), IntOf(top));
    SetInt(cell, x);
    SetInt(top, x);
  } else {
    float x = FloatArith(kArithOfAssign[oper], FloatOf(cell), FloatOf(top));
    SetFloat(cell, x);
    SetFloat(top, x);
  }
}

}  // namespace

void ExecAssign(TVm& r, int op) {
  // The two families share one layout and differ only in their base. For 0x231 the index is 0x21,
  // which gives operator 4, kAsgAdd, and type 1, with the result discarded.
  bool kept = op < kOpAssignDiscardBase;
  int index = op - (kept ? kOpAssignBase : kOpAssignDiscardBase);
  int oper = index >> 3, type = index & 7;
  if (!AssignDefined(oper, type)) {
    ReportUnknownOpcode(r, op);
    return;
  }
  TVarRef v;
  if (!ReadVarRef(r, v, false)) return;
  NeedValues(r, 1);
  // StringAppend takes the operand off the stack itself and pushes only a kept result, so it must
  // bypass the PopRelease below.
  if (oper == kAsgAdd && type == kTypeString) {
    StringAppend(r, v, kept);
    return;
  }
  if (oper == kAsgLet)
    Let(r, v, type);
  else
    Compound(r, v, oper, type);
  if (!kept) PopRelease(r);
}

}  // namespace sorvin
