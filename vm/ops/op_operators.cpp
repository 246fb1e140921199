// The operator family: binary and unary operators over ints, floats, strings and arrays.
#include "platform/sjis.h"
#include "vm/exec/exec.h"
#include "vm/ops/opcodes.h"

namespace sorvin {
namespace {

// The type tests are upper bounds, so they rely on the numeric order of the type codes: a bound of
// kTypeString also admits ints and floats. Operators not listed, such as modulo, the shifts and
// the bitwise ones, take ints only.
bool Defined(int oper, int type) {
  switch (oper) {
    case kOperMul:
    case kOperDiv:
    case kOperSub:
    case kOperNeg:
    case kOperPlus:
    case kOperNot:
      return type <= kTypeFloat;
    case kOperAdd:
    case kOperLe:
    case kOperLt:
    case kOperGe:
    case kOperGt:
      return type <= kTypeString;
    case kOperEq:
    case kOperNe:
      return type <= kTypeStringArray;
    default:
      return type == kTypeInt;
  }
}

void Unary(TVm& r, int oper, int type) {
  NeedValues(r, 1);
  TValue& v = TopSlot(r);
  if (type == kTypeInt) {
    // Negation below runs in unsigned arithmetic, so the lowest int wraps to itself instead of
    // overflowing.
    int32_t x = IntOf(v);
    if (oper == kOperNot)
      x = x == 0;
    else if (oper == kOperBitNot)
      x = ~x;
    else if (oper == kOperNeg)
      x = static_cast<int32_t>(0u - static_cast<uint32_t>(x));
    if (oper != kOperPlus || IsObjectType(v.type)) SetInt(v, x);
  } else if (oper == kOperNeg) {
    SetFloat(v, -FloatOf(v));
  }
}

// True is -1 for less-than and greater-or-equal but 1 for the others, so test the result for
// nonzero, not for 1. With a NaN operand only not-equal is true.
int32_t FloatCompare(int oper, float a, float b) {
  switch (oper) {
    case kOperLe:
      return a <= b;
    case kOperLt:
      return a < b ? -1 : 0;
    case kOperGe:
      return a >= b ? -1 : 0;
    case kOperGt:
      return a > b;
    case kOperEq:
      return a == b;
    default:
      return a != b;
  }
}

int32_t StringCompare(int oper, std::string_view a, std::string_view b) {
  int c = sjis::CompareIgnoreCase(a, b);
  switch (oper) {
    case kOperLe:
      return c <= 0;
    case kOperLt:
      return c < 0;
    case kOperGe:
      return c >= 0;
    case kOperGt:
      return c > 0;
    case kOperEq:
      return c == 0;
    default:
      return c != 0;
  }
}

}  // namespace

void ExecOperator(TVm& r, int op) {
  // The base is a multiple of 8, so the low three bits of op are the type directly: 0x11A gives
  // 0x1A >> 3 = 3, kOperAdd, with type 2.
  int oper = (op - kOpOperatorBase) >> 3, type = op & 7;
  if (!Defined(oper, type)) {
    ReportUnknownOpcode(r, op);
    return;
  }
  if (oper >= kOperNot) {
    Unary(r, oper, type);
    return;
  }
  NeedValues(r, 2);
  TValue& a = TopSlot(r, 1);
  TValue& b = TopSlot(r, 0);
  if (type == kTypeInt) {
    int32_t x = IntArith(oper, IntOf(a), IntOf(b));
    SetInt(b, 0);
    SetInt(a, x);
  } else if (type == kTypeFloat) {
    float fa = FloatOf(a), fb = FloatOf(b);
    SetInt(b, 0);
    if (oper <= kOperSub)
      SetFloat(a, FloatArith(oper, fa, fb));
    else
      SetInt(a, FloatCompare(oper, fa, fb));
  } else if (type == kTypeString) {
    // The result is built while both operands still hold their strings; releasing either one first
    // could free text that the join or comparison reads.
    TValue result;
    if (oper == kOperAdd) {
      result.type = kTypeString;
      result.str = NewJoinedString(StrOf(a), StrOf(b));
    } else {
      result.i = StringCompare(oper, StrOf(a), StrOf(b));
    }
    ReleaseValue(b);
    ReleaseValue(a);
    a = result;
  } else {
    // Arrays compare by identity, not by elements. A slot that holds no array counts as null, so
    // two such slots are equal.
    const void* pa = IsArrayType(a.type) ? a.arr : nullptr;
    const void* pb = IsArrayType(b.type) ? b.arr : nullptr;
    int32_t same = pa == pb;
    ReleaseValue(b);
    ReleaseValue(a);
    a = TValue{};
    a.i = oper == kOperEq ? same : !same;
  }
  // Every binary path leaves its result in a, the lower slot, so dropping one slot is enough.
  --Top(r);
}

}  // namespace sorvin
