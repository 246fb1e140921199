// Loading and assigning array elements.
#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/exec/exec.h"
#include "vm/ops/opcodes.h"
#include "vm/values/array_index.h"
#include "vm/values/var_table.h"

namespace sorvin {
namespace {

struct TElement {
  TRefArray* array = nullptr;
  int64_t index = -1;  // -1: no element (reported); loads give the default, stores are dropped
};

// Decodes the operand, finds (or creates) the array and pops the indices. The value of an
// assignment stays on top.
bool LocateElement(TVm& r, TVarRef& v, int32_t values_below, TElement& e) {
  // False only when the operand could not be read. Errors found later are reported and return true
  // with index -1, so the callers still push or pop as they do for a valid element.
  if (!ReadVarRef(r, v, true)) return false;
  int nidx = VarFlagIndexCount(v.flags);
  if (nidx < 1 || nidx > 3) {
    ReportScriptError(Jp("配列の添字の数[%d]が不正です。"), nidx);
    NeedValues(r, values_below);
    return true;
  }
  NeedValues(r, nidx + values_below);
  TValue* var = nullptr;
  if (v.scope >= 0) {
    TValue rec;
    rec.name = v.name;
    rec.scope = v.scope;
    // Array types follow the order of the element types, so the sum names the array type for
    // v.type.
    rec.type = v.type + kTypeIntArray;
    var = FindVariable(rec, TSlotOperand(v.slot));
    if (!var && v.scope != kScopeLocal) {
      ReportScriptError("%s", Jp("Array : イニシャライズされていない配列を参照しました"));
      InitValueObject(rec);
      var = StoreVariable(rec, TSlotOperand(v.slot));
    }
    // Any other type would have its payload taken for an array.
    if (var && var->type != v.type + kTypeIntArray) {
      ReportScriptError(
          "%s", Jp("発見した変数のタイプが違うエラー\nスタックに積まれて居ないのに参照したんではないか？"));
      var = nullptr;
    }
  }
  e.array = var ? var->arr : nullptr;
  if (e.array) {
    e.index = ComputeArrayIndex(e.array, nidx);
  } else {
    // Pops the indices by hand, so the stack depth does not depend on whether the array was found.
    for (int k = 0; k < nidx; ++k) PopRelease(r);
  }
  return true;
}

TValue NewString(std::string_view text) {
  TValue s;
  s.type = kTypeString;
  s.str = NewRefString(text);
  return s;
}

}  // namespace

// Once the operand has been read, one value is pushed whether or not the element exists, so the
// code that follows finds the stack equally deep.
void ExecLoadElem(TVm& r) {
  TVarRef v;
  TElement e;
  if (!LocateElement(r, v, 0, e)) return;
  if (e.index < 0) {
    if (v.type == kTypeString)
      PushRaw(r, NewString(""));
    else if (v.type == kTypeFloat)
      PushFloatRaw(r, 0.0f);
    else
      PushIntRaw(r, 0);
    return;
  }
  TArrayCell& cell = e.array->cells()[e.index];
  if (v.type == kTypeInt) {
    PushIntRaw(r, ApplyIntLoad(cell.i, v.flags));
  } else if (v.type == kTypeFloat) {
    PushFloatRaw(r, ApplyFloatLoad(cell.bits, v.flags));
  } else if (!cell.str) {
    PushRaw(r, NewString(""));
  } else {
    // The stack slot shares the cell's string and needs a reference of its own, which goes away
    // when the value is popped.
    ++cell.str->refcount;
    TValue s;
    s.type = kTypeString;
    s.str = cell.str;
    PushRaw(r, s);
  }
}

namespace {

// Plain assignment and addition exist for int, float and string, the other three arithmetic
// operators for int and float, and the rest for int alone.
constexpr bool ElemDefined(int oper, int type) {
  switch (oper) {
    case kAsgLet:
    case kAsgAdd:
      return type <= kTypeString;
    case kAsgMul:
    case kAsgDiv:
    case kAsgSub:
      return type <= kTypeFloat;
    // Opcodes past the last operator (or) decode to an operator number without one.
    default:
      return oper <= kAsgOr && type == kTypeInt;
  }
}

void ReportValueType() { ReportScriptError("%s", Jp("配列の要素に代入する値のタイプが違います。")); }

// The arithmetic here is numeric only: ElemDefined refuses the other operators for strings, and
// ExecAssignElem handles string addition itself.
void Store(TArrayCell& cell, int oper, int type, const TValue& value) {
  if (oper == kAsgLet) {
    if (type == kTypeString) {
      if (value.type != kTypeString) ReportValueType();
      // Releasing first works even when the cell already holds the same string, as the value on
      // the stack has its own reference. A value of the wrong type leaves the cell null, which
      // loads as an empty string.
      ReleaseString(cell.str);
      cell.str = value.type == kTypeString ? value.str : nullptr;
      if (cell.str) ++cell.str->refcount;
    } else if (IsObjectType(value.type)) {
      ReportValueType();
      cell.bits = 0;
    } else {
      cell.bits = value.bits;  // raw 32 bits, no conversion between int and float
    }
  } else if (type == kTypeInt) {
    cell.i = IntArith(kArithOfAssign[oper], cell.i, IntOf(value));
  } else if (oper == kAsgDiv && FloatOf(value) == 0.0f) {
    // A float division by zero multiplies by 10000 instead: 2.5 / 0 stores 25000.
    cell.bits = BitsFromFloat(FloatFromBits(cell.bits) * 10000.0f);
  } else {
    cell.bits = BitsFromFloat(FloatArith(kArithOfAssign[oper], FloatFromBits(cell.bits), FloatOf(value)));
  }
}

}  // namespace

void ExecAssignElem(TVm& r, int op) {
  bool kept = op < kOpAssignElemDiscardBase;
  int index = op - (kept ? kOpAssignElemBase : kOpAssignElemDiscardBase);
  // The three low bits hold the type and the rest the operator: index 10 is operator 1, type 2.
  int oper = index >> 3, type = index & 7;
  if (!ElemDefined(oper, type)) {
    ReportUnknownOpcode(r, op);
    return;
  }
  TVarRef v;
  TElement e;
  if (!LocateElement(r, v, 1, e)) return;
  if (e.index >= 0 && v.type != type) {
    // The cell would receive a value of another kind than the array holds.
    ReportValueType();
    e.index = -1;
  }
  if (oper == kAsgAdd && type == kTypeString) {
    TValue made;
    if (e.index >= 0) {
      TArrayCell& cell = e.array->cells()[e.index];
      // Joined before the old string is released, because the old text is read here. The cell
      // takes over the new string, and the result adds a second reference.
      TRefString* joined =
          NewJoinedString(cell.str ? cell.str->view() : std::string_view(), StrOf(TopSlot(r)));
      ReleaseString(cell.str);
      cell.str = joined;
      made.type = kTypeString;
      made.str = cell.str;
      ++made.str->refcount;
    } else {
      made = NewString("");
    }
    PopRelease(r);
    // The result's reference either passes to the stack or is dropped here.
    if (kept)
      PushRaw(r, made);
    else
      ReleaseValue(made);
    return;
  }
  if (e.index >= 0) Store(e.array->cells()[e.index], oper, type, TopSlot(r));
  if (!kept) PopRelease(r);
}

}  // namespace sorvin
