/*
 * Resets the interpreter's global state around a test and runs one object's entry under limits on
 * ticks, jumps and script errors. RetryThenCancel counts errors in a counter that RunEntryBounded
 * reads between ticks, so ResetErrorRetries has to come before a run: a count left above the
 * allowance would keep the loop from starting.
 */
#include "tests/support/vm_run_state.h"

#include "platform/exit.h"
#include "vm/exec/interpreter.h"
#include "vm/exec/script_thread.h"
#include "vm/exec/skip_modes.h"
#include "vm/exec/vm_clock.h"
#include "vm/objects/read_marks.h"
#include "vm/values/value_stack.h"
#include "vm/values/var_table.h"

namespace sorvin::test {
namespace {
// Far more than any instruction reports: only a report that repeats for ever gets here.
constexpr int kEndlessReports = 1000;
int g_retries = 0;
int g_errors = 0;
}  // namespace

void StartVmRunState() {
  InitVarTable(EternalVariables());
  InitVarTable(GlobalVariables());
  ResetTickState();
  ResetVmClock();
  ClearSkipFlags();
  SetAutoSkip(false);
  ResetSkipDisable();
  SetFastModeFlgAr(0);
  SetAlwaysReadList("");
  SetThreadIdCounterForTesting(0x10000);
}

void EndVmRunState() {
  FreeAllThreads();
  FreeAllScriptObjects();
  FreeAllReadMarks();
  FreeVarTable(EternalVariables());
  FreeVarTable(GlobalVariables());
  ReleaseValue(*ScratchValue());
  SetClockHold(false);
}

void ResetErrorRetries(int retries) {
  g_retries = retries;
  g_errors = 0;
}

void RetryThenCancel(const std::string&) {
  // With two retries, errors 1 and 2 return here and error 3 goes on to end the turn.
  if (++g_errors <= g_retries) return;
  if (g_errors > g_retries + kEndlessReports) throw QuitCalled(-1);
  // Only a running VM is changed; a state that something else has already set stays.
  if (GetVmState() == kVmRun) SetVmState(kVmTurnOver);
}

TBoundedRun RunEntryBounded(const TScriptObject& object, int ticks, int64_t jumps) {
  TBoundedRun run;
  TScriptThread* main = CreateScriptThread(0);
  main->frames[0].code = object.entry >= 0 ? object.code + object.entry : nullptr;
  SetJumpAllowanceForTesting(jumps);
  try {
    for (; run.ticks < ticks && g_errors <= g_retries; ++run.ticks) {
      if (RunTick() != 0) {
        run.ended = true;
        break;
      }
    }
  } catch (const QuitCalled&) {
    run.quit = true;
  }
  // Reached after a caught quit as well, so the jump limit does not leak into later runs.
  SetJumpAllowanceForTesting(-1);
  run.reports = g_errors;
  run.cut_off = !run.ended && !run.quit;
  return run;
}

}  // namespace sorvin::test
