/*
 * Works out dimensions for script arrays, then creates and copies them with one reference for the
 * caller.
 */
#include "vm/values/array_ops.h"

#include <algorithm>

namespace sorvin {

TArrayDims ArrayDimsFromSizes(int32_t argc, const int32_t* sizes) {
  int32_t s[3];
  int32_t n = argc >= 1 && argc <= 3 ? argc : 0;
  // `sizes` is read only for 1 to 3 sizes. An argc of 5 gives 5 x 5 x 5; 0 or less gives 0, which
  // is raised to 1 and flagged.
  for (int k = 0; k < 3; ++k) s[k] = k < n ? sizes[k] : std::max(argc, 0);
  TArrayDims d;
  for (int32_t& v : s) {
    if (v < 1) {
      d.had_size_below_one = true;
      v = 1;
    }
  }
  // Sizes 4, 10 become dim2 = 4 and dim1 = 10.
  switch (n) {
    case 1:
      d.dim1 = s[0];
      break;
    case 2:
      d.dim2 = s[0], d.dim1 = s[1];
      break;
    case 3:
      d.dim3 = s[0], d.dim2 = s[1], d.dim1 = s[2];
      break;
    default:
      d.dim3 = d.dim2 = d.dim1 = s[0];
      break;
  }
  return d;
}

TRefArray* NewScriptArray(int32_t type, const TArrayDims& dims) {
  TRefArray* a = NewRefArray(dims.dim3, dims.dim2, dims.dim1);
  if (!a || type != kTypeStringArray) return a;
  TArrayCell* cells = a->cells();
  // Each element owns a separate string, so releasing the array can release them one by one.
  for (int64_t k = 0; k < a->element_count(); ++k) cells[k].str = NewRefString("");
  return a;
}

TRefArray* CopyScriptArray(const TRefArray& source, int32_t type) {
  TRefArray* a = NewRefArray(source.dim3, source.dim2, source.dim1);
  if (!a) return nullptr;
  const TArrayCell* from = source.cells();
  TArrayCell* to = a->cells();
  for (int64_t k = 0; k < a->element_count(); ++k) {
    if (type == kTypeStringArray)
      to[k].str = from[k].str ? NewRefString(from[k].str->view()) : nullptr;
    else
      to[k].bits = from[k].bits;
  }
  return a;
}

}  // namespace sorvin
