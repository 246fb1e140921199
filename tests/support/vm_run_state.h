// The engine-wide state an interpreter run touches, set up and torn down in one place for the
// interpreter tests, the kept-input replays and the script fuzz target; and a bounded run of
// untrusted code.
#pragma once

#include <cstdint>
#include <string>

#include "vm/objects/script_object.h"

namespace sorvin::test {

// Empty variable tables, a fresh tick state and VM clock, no skip mode, thread ids from 0x10000.
void StartVmRunState();
// Frees every thread, script object, read mark and variable, and lets the clock run again.
void EndVmRunState();

// A script-error sink standing for an author at the box: Retry for the first `retries` errors
// since ResetErrorRetries; after that the run stops at the end of the instruction at hand (the
// turn ends and RunEntryBounded ticks no more), so nothing is cut off half-way. Reports that
// repeat until Cancel (a missing function) end the run with a QuitCalled exception, as the
// throwing quit function does.
void ResetErrorRetries(int retries);
void RetryThenCancel(const std::string& text);

// Runs the object's entry on a new main thread for at most `ticks` ticks under a jump allowance
// (the allowance is lifted afterwards). A process end requested by the engine ends the run.
// What a bounded run came to.
struct TBoundedRun {
  int ticks = 0;         // ticks that ran
  int reports = 0;       // script errors reported
  bool ended = false;    // the interpreter left on its own (the run ended or a load was asked)
  bool quit = false;     // the quit function was called
  bool cut_off = false;  // the tick or error allowance ran out first
};
TBoundedRun RunEntryBounded(const TScriptObject& object, int ticks, int64_t jumps);

}  // namespace sorvin::test
