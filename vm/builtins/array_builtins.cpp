// Array construction and copying (vm/values/array_ops.h).
#include "platform/text_encoding.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/errors/script_error.h"
#include "vm/values/array_ops.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

int PushArray(int32_t type, TRefArray* a) {
  TValue v;
  v.type = static_cast<int16_t>(type);
  v.arr = a;
  PushValue(v);  // the stack takes the one reference
  return kBuiltinDone;
}

// Sizes below 1 become 1 (only int arrays say so, as before); a size whose product passes the
// element limit is reported and gives a 1 x 1 x 1 array rather than a failed allocation.
int CreateArray(TBuiltinCall& c, int32_t type, bool tell_small) {
  int32_t sizes[3] = {0, 0, 0};
  for (int k = 0; k < 3 && k < c.argc; ++k) sizes[k] = ArgInt(c, k);
  TArrayDims dims = ArrayDimsFromSizes(c.argc, sizes);
  if (dims.had_size_below_one && tell_small) ReportScriptError("%s", Jp("配列数は1以上を指定してください。"));
  TRefArray* a = NewScriptArray(type, dims);
  if (!a) {
    ReportScriptError(Jp("%s : 配列の要素数 %d x %d x %d は多すぎます。"), c.row->name, dims.dim3, dims.dim2,
                      dims.dim1);
    a = NewScriptArray(type, TArrayDims{});
  }
  return PushArray(type, a);
}

int EmptyArray(int32_t type) { return PushArray(type, NewScriptArray(type, TArrayDims{})); }

// A value that is not an array of the built-in's own kind gives the empty array of that kind.
int CopyArray(TBuiltinCall& c, int32_t type) {
  const TValue* v = ArgValue(c, 0);
  if (v->type != type || !v->arr) {
    ReportScriptError(Jp("%s : 引数の型が違います。"), c.row->name);
    return EmptyArray(type);
  }
  TRefArray* a = CopyScriptArray(*v->arr, type);
  return a ? PushArray(type, a) : EmptyArray(type);
}

int int_array_create(TBuiltinCall& c) { return CreateArray(c, kTypeIntArray, true); }
int float_array_create(TBuiltinCall& c) { return CreateArray(c, kTypeFloatArray, false); }
int string_array_create(TBuiltinCall& c) { return CreateArray(c, kTypeStringArray, false); }
int int_array_empty(TBuiltinCall&) { return EmptyArray(kTypeIntArray); }
int float_array_empty(TBuiltinCall&) { return EmptyArray(kTypeFloatArray); }
int string_array_empty(TBuiltinCall&) { return EmptyArray(kTypeStringArray); }
int int_array_copy(TBuiltinCall& c) { return CopyArray(c, kTypeIntArray); }
int float_array_copy(TBuiltinCall& c) { return CopyArray(c, kTypeFloatArray); }
int string_array_copy(TBuiltinCall& c) { return CopyArray(c, kTypeStringArray); }

constexpr auto kN = TBuiltinKind::kNormal;
constexpr TBuiltinRow kRows[] = {
    {0x96b07aee, "int_array_create", kN, "[iii*", int_array_create},
    {0xa6ac6ccc, "float_array_create", kN, "[iii*", float_array_create},
    {0x1f57b724, "string_array_create", kN, "[iii*", string_array_create},
    {0x3a49e325, "int_array_empty", kN, "", int_array_empty},
    {0xaab68e6d, "float_array_empty", kN, "", float_array_empty},
    {0x134d5585, "string_array_empty", kN, "", string_array_empty},
    {0x7fcf3c82, "int_array_copy", kN, "v", int_array_copy},
    {0xe2413ef9, "float_array_copy", kN, "v", float_array_copy},
    {0x5bbae511, "string_array_copy", kN, "v", string_array_copy},
};

}  // namespace

const TBuiltinFamily kArrayBuiltins{"arrays", kRows};

}  // namespace sorvin
