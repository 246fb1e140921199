// The init pass ("$init@GLOBAL" run to its end) and the main loop of runs. The steps they take
// come through a table so that the control flow can be checked with a scripted interpreter.
#pragma once

#include <cstdint>
#include <string_view>

#include "vm/objects/script_object.h"

namespace sorvin {

struct TMainLoopSteps {
  void (*prepare_exec)();
  TScriptObject* (*load_object)(std::string_view name);
  int32_t (*run_interpreter)();
  // Fires the start-of-run event with the three values on the current frame.
  void (*fire_run_start)();
  void (*load_save_file)();
  void (*restart_saved_sound)();
  int32_t (*saved_window_flag)();
  // The front buffer and movie back to their between-runs state.
  void (*after_run)();
};

// The engine's own steps.
const TMainLoopSteps& EngineMainLoopSteps();

// False when "$init@GLOBAL" is missing (already shown): the caller goes to the shutdown.
bool RunInitPass(const TMainLoopSteps& steps);
// Runs until RunInterpreter gives neither 2 (load a save) nor 5 (start over), or a start object
// has no entry function (reported; the loop ends rather than run from a wrong place).
void RunMainLoop(const TMainLoopSteps& steps);

}  // namespace sorvin
