#include "app/run_frame.h"

#include "app/pending_steps.h"
#include "graphics/screen/screen_view.h"
#include "graphics/sprites/sprite.h"
#include "graphics/text/active_glyph_cache.h"
#include "graphics/text/font_files.h"
#include "graphics/text/history.h"
#include "graphics/text/message_console.h"
#include "host/input_cursor.h"
#include "host/input_state.h"
#include "host/menus.h"
#include "host/text_files.h"
#include "sound/sound_channels.h"
#include "vm/events/event_handlers.h"
#include "vm/exec/interpreter.h"
#include "vm/exec/script_thread.h"
#include "vm/exec/skip_modes.h"
#include "vm/exec/vm_clock.h"
#include "vm/values/var_table.h"

namespace sorvin {
namespace {

bool g_tables_live = false;

// The per-run reset of the clock, skip and input state.
void ForExec() {
  ResetVmClock();
  ResetSkipDisable();
  UnmaskInput();
  RestoreCursor();
  SetAlwaysReadList("");
}

}  // namespace

void PrepareExecSteps() {
  SetScreenOffset(0, 0);
  pending::LoadReadMarks();
  ResetInput();
  ClearSkipFlags();
  ResetSoundChannels();
  ResetSpritesAfterLoad();
  ReleaseTemporaryEventHandlers();
  ResetMessageState();
  ClearHistory();
  ForExec();
  ResetTickState();
  if (!g_tables_live) {
    InitVarTable(EternalVariables());
    pending::ReadSystemFile();
    InitVarTable(GlobalVariables());
    g_tables_live = true;
  } else {
    ClearVarTable(GlobalVariables());
  }
  pending::ResetSaveSnapshot();
  FreeAllThreads();
  SwitchThread(CreateScriptThread(0));
  UpdateMenuState();
}

void ExecOutSteps() {
  pending::SaveReadMarks();
  pending::WriteSystemFile();
  FlushGlyphCache();
  RemoveFont();
  ResetSoundChannels();
  if (g_tables_live) {
    FreeVarTable(EternalVariables());
    FreeVarTable(GlobalVariables());
    g_tables_live = false;
  }
  pending::ReleaseSaveSnapshot();
  CloseAllTextFiles();
  FreeAllThreads();
  ReleaseSpriteAll();
  ReleaseEventAll();
}

}  // namespace sorvin
