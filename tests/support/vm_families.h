// The built-in families whose tables live in the VM library, for the suites and fuzz targets that
// link the VM alone. The engine registers from its own list (app/engine_builtins.h); a test of
// the program checks that every family here is on it.
#pragma once

#include <span>

#include "vm/dispatch/builtin_families.h"

namespace sorvin::test {

inline std::span<const TBuiltinFamily* const> VmLibraryFamilies() {
  static const TBuiltinFamily* const kFamilies[] = {
      &kInputBuiltins,    &kWaitBuiltins,     &kSkipBuiltins,     &kThreadBuiltins,   &kDebugBuiltins,
      &kEventBuiltins,    &kCallBuiltins,     &kSettingsBuiltins, &kKeyBuiltins,      &kRegionBuiltins,
      &kMathBuiltins,     &kTextBuiltins,     &kArrayBuiltins,    &kVariableBuiltins, &kMessageBoxBuiltins,
      &kTextFileBuiltins, &kRegistryBuiltins, &kDesktopBuiltins,  &kSeenBuiltins,     &kSaveBuiltins,
      &kSaveMenuBuiltins,
  };
  return kFamilies;
}

}  // namespace sorvin::test
