// The built-in call instructions: the id selects a registered row, and the call runs under the
// convention of vm/dispatch/builtin_registry.h. The dispatcher checks the result count after every
// handler, so a handler that pushed nothing or too much cannot corrupt the caller's stack.
#pragma once

#include <cstdint>

#include "vm/dispatch/builtin_registry.h"

namespace sorvin {

// Runs one call of argc arguments already on the current stack (the first on top). wait_until
// and wait_aux are the current frame's wait words. True when the handler waits: nothing was
// pushed and the arguments are still in place.
bool DispatchBuiltin(uint32_t id, int32_t argc, bool discard, int32_t* wait_until, int32_t* wait_aux);

// Installs the registry as the interpreter's built-in lookups: self-managing rows first, then
// normal and inline rows (and unknown ids) through RunBuiltinRow; the instruction itself does
// the wait step back and the tail.
void InstallBuiltinDispatcher();

// A call of the row (null for an unknown id) on the current stack, argc arguments on top.
TBuiltinCall MakeBuiltinCall(const TBuiltinRow* row, int32_t argc, bool discard, int32_t* wait_until,
                             int32_t* wait_aux);
// Steps 4 to 7 of a normal, inline, not-yet-written or unknown row: the checks, the handler and
// the result repair. kBuiltinWait: nothing above the arguments. kBuiltinDone: exactly one
// result above them (int 0 after a report); the caller runs the tail.
int RunBuiltinRow(uint32_t id, TBuiltinCall& call);
// A self-managing row after the signature check; a failed check gives the neutral result
// (int 0, kept or dropped by the discard flag) in place of the arguments.
void RunSelfManagingRow(TBuiltinCall& call);

// The tail of a self-managing handler. Discard: releases the slots from top-1 down to base and
// sets the frame's top to base. Keep: releases top-2 down to base, moves the value at top-1 to
// base and sets top to base+1.
void DropBuiltinArgs(int32_t base, int32_t top, bool discard);

// Every running thread starts ending and the current turn is over (reload after a recompile).
void EndAllThreads();
// The return-to-title menu command: asks, then closes the movie and sets the leave flag.
void ConfirmReturnToTitle();

}  // namespace sorvin
