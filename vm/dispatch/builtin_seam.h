// Where the built-in call instruction finds its handlers. The built-in registry installs its
// lookups at start-up; until then every id is unknown.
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

// A built-in that leaves the stack in its final state itself: it drops its arguments and
// pushes the result only when discard is false, or opens a frame that delivers the result
// later, or restarts the thread. The instruction neither steps back nor runs its tail, and
// re-reads thread, frame and code position afterwards. Asked before the normal lookup.
using TSelfManagingHandler = void (*)(int32_t argc, bool discard);
using TSelfManagingLookup = TSelfManagingHandler (*)(uint32_t id);

// nullptr: none. Returns the previous lookup.
TSelfManagingLookup SetSelfManagingLookup(TSelfManagingLookup lookup);
TSelfManagingHandler LookupSelfManaging(uint32_t id);

}  // namespace sorvin
