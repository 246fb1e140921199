#include "app/run_frame.h"

#include "app/pending_steps.h"
#include "graphics/screen/screen_view.h"
#include "graphics/sprites/sprite.h"
#include "graphics/text/active_glyph_cache.h"
#include "graphics/text/font_files.h"
#include "host/input_cursor.h"
#include "host/input_state.h"
#include "host/text_files.h"
#include "sound/saved_sound_state.h"
#include "vm/events/event_handlers.h"
#include "vm/exec/interpreter.h"
#include "vm/exec/script_thread.h"
#include "vm/exec/skip_modes.h"
#include "vm/exec/vm_clock.h"
#include "vm/save/read_mark_file.h"
#include "vm/save/save_state.h"
#include "vm/save/system_file.h"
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

void TakeSoundRecord(std::span<uint8_t> record) {
  TSavedSoundState state;
  SaveSoundState(state);
  WriteSavedSoundState(state, record);
}

// The sound record of the snapshot, as the channels read it; defaults when it does not read.
TSavedSoundState SnapshotSound() {
  TSavedSoundState state;
  ReadSavedSoundState(SavedSoundRecord(), state, nullptr);
  return state;
}

}  // namespace

void PrepareExecSteps() {
  SetScreenOffset(0, 0);
  // The message engine fills in the window flag when it lands.
  SetSaveLinks(TSaveLinks{TakeSoundRecord, nullptr});
  LoadReadMarks();
  ResetInput();
  ClearSkipFlags();
  pending::ResetSoundChannels();
  ResetSpritesAfterLoad();
  ReleaseTemporaryEventHandlers();
  pending::ResetMessageState();
  ForExec();
  ResetTickState();
  if (!g_tables_live) {
    InitVarTable(EternalVariables());
    ReadSystemFile();
    InitVarTable(GlobalVariables());
    g_tables_live = true;
  } else {
    ClearVarTable(GlobalVariables());
  }
  ResetSaveSnapshot();
  FreeAllThreads();
  SwitchThread(CreateScriptThread(0));
  pending::UpdateMenuState();
}

void ExecOutSteps() {
  if (g_tables_live) {
    SaveReadMarks();
    WriteSystemFile();
  }
  FlushGlyphCache();
  RemoveFont();
  pending::ResetSoundChannels();
  if (g_tables_live) {
    FreeVarTable(EternalVariables());
    FreeVarTable(GlobalVariables());
    g_tables_live = false;
  }
  ReleaseSaveSnapshot();
  CloseAllTextFiles();
  FreeAllThreads();
  ReleaseSpriteAll();
  ReleaseEventAll();
}

void LoadSavedGame() {
  LoadSaveFile();
  RestoreSoundVolumes(SnapshotSound());
  pending::UpdateMenuState();
}

void RestartSavedGameSound() { RestartSavedSound(SnapshotSound()); }

int32_t SavedWindowFlag() { return GetSavedWindowFlag(); }

}  // namespace sorvin
