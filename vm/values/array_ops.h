// Arrays made and copied for the scripts: the array built-ins are thin bindings over these.
#pragma once

#include <cstdint>

#include "vm/values/value.h"

namespace sorvin {

struct TArrayDims {
  int32_t dim3 = 1, dim2 = 1, dim1 = 1;
  bool had_size_below_one = false;  // a size was raised to 1
};

// The dimensions of a new array from the sizes given (count of them: argc): the last size
// varies fastest; with 0 or more than 3 sizes every dimension is argc. Sizes below 1 become 1.
TArrayDims ArrayDimsFromSizes(int32_t argc, const int32_t* sizes);

// A new array of the array type (kTypeIntArray ...) with reference count 1 and zero elements, or
// for string arrays a new empty string in each. Null when the element count passes
// kMaxArrayElements.
TRefArray* NewScriptArray(int32_t type, const TArrayDims& dims);

// A new array with the same dimensions and elements; every string is duplicated.
TRefArray* CopyScriptArray(const TRefArray& source, int32_t type);

}  // namespace sorvin
