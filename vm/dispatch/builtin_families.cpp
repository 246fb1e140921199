/*
 * Hands out a view of one static list of eleven family tables, kept in the order in which they are
 * to be registered.
 */
#include "vm/dispatch/builtin_families.h"

namespace sorvin {

std::span<const TBuiltinFamily* const> VmBuiltinFamilies() {
  static const TBuiltinFamily* const kFamilies[] = {
      &kInputBuiltins, &kWaitBuiltins, &kSkipBuiltins, &kThreadBuiltins, &kDebugBuiltins,    &kEventBuiltins,
      &kCallBuiltins,  &kMathBuiltins, &kTextBuiltins, &kArrayBuiltins,  &kVariableBuiltins,
  };
  return kFamilies;
}

}  // namespace sorvin
