/*
 * Turns script indices into one flat element position, taking them from the value stack or from a
 * given list.
 */
#include "vm/values/array_index.h"

#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/exec/exec_context.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

int32_t Wrap(int32_t index, int32_t dim) {
  // The remainder keeps the dividend's sign: -7 in a dimension of 5 gives -2, then 3.
  int32_t r = index % dim;
  return r < 0 ? r + dim : r;
}

// An index is used as a plain int; an object popped as an index must still lose its reference.
int32_t PopIndex() {
  TValue* top = TopValue();
  int32_t n = IsObjectType(top->type) ? 0 : top->i;
  PopValue();
  return n;
}

}  // namespace

int64_t FlatArrayIndex(const TRefArray& a, const int32_t* idx, int count) {
  if (a.dim1 <= 0 || a.dim2 <= 0 || a.dim3 <= 0) {
    ReportScriptError("%s", Jp("配列が初期化されていません。"));
    return -1;
  }
  int64_t i1 = Wrap(idx[0], a.dim1);
  if (count < 2) return i1;
  int64_t i2 = Wrap(idx[1], a.dim2);
  if (count < 3) return i1 + i2 * a.dim1;
  int64_t i3 = Wrap(idx[2], a.dim3);
  // With dim1 = 4, dim2 = 3 and indices 1, 2, 1 the result is 1 + (2 + 1 * 3) * 4 = 21.
  return i1 + (i2 + i3 * a.dim2) * a.dim1;
}

int64_t ComputeArrayIndex(const TRefArray* array, int count) {
  int32_t idx[3] = {0, 0, 0};
  int n = count < 1 ? 1 : (count > 3 ? 3 : count);
  // Popped before the array is tested, so the stack loses its indices on the error path too.
  for (int k = 0; k < n; ++k) idx[k] = PopIndex();
  if (!array) {
    ReportScriptError("%s", Jp("配列が初期化されていません。"));
    return -1;
  }
  return FlatArrayIndex(*array, idx, n);
}

}  // namespace sorvin
