/*
 * Runs the scripts: one init pass, then run after run until the interpreter's result says to stop.
 * Both functions reach the engine through the step table, yet they call the thread, stack and
 * event-lock functions directly. Each run prepares execution, loads a start object, points the
 * current thread at its entry, pushes the event's values and then interprets.
 */
#include "app/main_loop.h"

#include <string>

#include "app/engine_state.h"
#include "app/run_frame.h"
#include "graphics/pages/dirty_grid.h"
#include "graphics/pages/page_store.h"
#include "graphics/screen/screen_view.h"
#include "graphics/sprites/sprite.h"
#include "host/crc32.h"
#include "host/display_modes.h"
#include "host/message_box.h"
#include "host/settings_env.h"
#include "host/settings_options.h"
#include "host/settings_registry.h"
#include "platform/text_encoding.h"
#include "sound/movie_window.h"
#include "vm/dispatch/vm_services.h"
#include "vm/errors/script_error.h"
#include "vm/events/event_codes.h"
#include "vm/events/event_handlers.h"
#include "vm/exec/interpreter.h"
#include "vm/exec/run_mode.h"
#include "vm/objects/script_loader.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

// The three values are those RunMainLoop pushes just before this step.
void FireRunStart() { FireEvent(kEventRunStart, 3, false); }

void AfterRun() {
  TPage* front = GetFrontBuffer();
  // A missing front buffer or grid is passed over, and a grid marked keep does not lose a use.
  if (TDirtyGrid* grid = front ? FindDirtyGrid(front) : nullptr; grid && !grid->keep) --grid->uses;
  ShowFrontBuffer(FindPage(EngineState().screen_page));
  CloseMovie();
}

// Looked up quietly in the loaded objects: the general lookup would insist until the user cancels.
uint8_t* FindInitFunction() {
  const uint32_t code = Crc32String("$init@GLOBAL");
  // The first object in list order that has the function wins.
  for (TScriptObject* o = ScriptObjectListHead(); o; o = o->next)
    if (uint8_t* address = FindFunctionInObject(*o, code)) return address;
  return nullptr;
}

void ReportMissingEntry(const std::string& name) {
  // Running on from the object's start would execute at a wrong place; say so in every mode.
  if (GetRunMode() == kRunDevelopment)
    ReportScriptError(Jp("[%s]実行関数が設定されていません。"), name.c_str());
  else
    ShowError(Jp("[%s]実行関数が設定されていません。"), name.c_str());
}

}  // namespace

const TMainLoopSteps& EngineMainLoopSteps() {
  static const TMainLoopSteps steps{
      PrepareExecSteps, LoadScriptObject,      RunInterpreter,  FireRunStart,
      LoadSavedGame,    RestartSavedGameSound, SavedWindowFlag, AfterRun,
  };
  return steps;
}

bool RunInitPass(const TMainLoopSteps& steps) {
  steps.prepare_exec();
  steps.load_object("start");
  uint8_t* init = FindInitFunction();
  if (!init) {
    ShowError("%s", Jp("[start.ssn]に $init@GLOBAL 関数がありません"));
    return false;
  }
  RestartCurrentThreadAt(init);
  // The lock spans the whole init run and the Keep calls, and is released only after them.
  SetEventHandlerLock(true);
  steps.run_interpreter();
  KeepAllSprites();
  KeepAllPages();
  KeepEventHandlers();
  SetEventHandlerLock(false);
  if (!GetIgnoreScreenModeSetting() && GetSaveScreenposSetting()) SetFullScreen(EngineState().win_stat);
  return true;
}

void RunMainLoop(const TMainLoopSteps& steps) {
  for (;;) {
    steps.prepare_exec();
    // The name is copied out before it is cleared, so a request serves one run; without a new one
    // the next run uses "start".
    std::string name = GetNextStartScript();
    ClearNextStartScript();
    TScriptObject* object = steps.load_object(name.empty() ? std::string_view("start") : name);
    // The entry must lie within 0 to code_size - 1, or the thread would start outside the object's
    // code.
    if (!object || object->entry < 0 || object->entry >= object->code_size) {
      ReportMissingEntry(name.empty() ? "start.sns" : name);
      return;
    }
    RestartCurrentThreadAt(object->code + object->entry);
    // Stays 0 for a fresh run and becomes 1 once a save is loaded. The outer loop resets it.
    int32_t after_load = 0;
    int32_t d;
    for (;;) {
      if (after_load) {
        steps.restart_saved_sound();
        PushInt(steps.saved_window_flag());
      } else {
        PushInt(0);
      }
      // The push order is fixed: a fresh run gives 0, "", 0 and a loaded one gives the saved
      // window flag, "", 1.
      PushString("");
      PushInt(after_load);
      steps.fire_run_start();
      d = steps.run_interpreter();
      steps.after_run();
      if (d != kVmLoadRestart) break;
      steps.prepare_exec();
      // A loaded save goes round the inner loop only, so no start object is loaded and the thread
      // is not set to an entry again.
      steps.load_save_file();
      after_load = 1;
    }
    // Only kVmRunEnded starts another run with a newly chosen script; other results leave the
    // loop.
    if (d != kVmRunEnded) return;
  }
}

}  // namespace sorvin
