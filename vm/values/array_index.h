// Element addressing of the element instructions.
#pragma once

#include <cstdint>

#include "vm/values/value.h"

namespace sorvin {

// Pops `count` indices (the first popped selects along dim1) and gives the flat index. Each index
// is reduced modulo its dimension with the dividend's sign, then made non-negative, so -1 is the
// last element. Indices that are strings or arrays are released and count as 0. An array with a
// dimension of 0 (or none at all) is reported as uninitialised and -1 returned: the caller loads
// the element type's default and drops a store.
int64_t ComputeArrayIndex(const TRefArray* array, int count);

// The same rule on given indices, for callers that do not take them from the stack.
int64_t FlatArrayIndex(const TRefArray& array, const int32_t* indices, int count);

}  // namespace sorvin
