// Start-up wiring of the script VM: the debug log's save path, the error reporter's view of the
// current thread, the built-in dispatcher, the event handlers' release on thread resets and the
// thread restart of ExecScriptFile. The engine program calls InstallVmServices once, then
// registers every built-in family from its one list (app/engine_builtins.h).
#pragma once

#include "vm/errors/script_error_levels.h"

namespace sorvin {

void InstallVmServices();

// The calling levels of the current thread, frame 0 first, for the error reporter.
TErrorContext CurrentThreadErrorContext();

// Resets the current thread and starts its frame 0 at the code position (null: the thread
// ends at once).
void RestartCurrentThreadAt(uint8_t* code);

}  // namespace sorvin
