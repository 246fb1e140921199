// Where the built-in call instruction finds its handlers. The built-in registry installs its
// lookup at start-up; until then every id is unknown.
#pragma once

#include <cstdint>

namespace sorvin {

// Takes argc arguments in place (the first on top) and pushes exactly one result, or returns
// nonzero without a result to wait: the same call then runs again in the next tick.
using TBuiltinHandler = int (*)(int32_t argc);
using TBuiltinLookup = TBuiltinHandler (*)(uint32_t id);

// nullptr: no built-ins. Returns the previous lookup.
TBuiltinLookup SetBuiltinLookup(TBuiltinLookup lookup);
TBuiltinHandler LookupBuiltin(uint32_t id);

}  // namespace sorvin
