#include "app/run_frame.h"

#include <algorithm>
#include <vector>

#include "dialogs/devaids/message_record.h"
#include "graphics/screen/screen_view.h"
#include "graphics/sprites/sprite.h"
#include "graphics/text/active_glyph_cache.h"
#include "graphics/text/font_files.h"
#include "graphics/text/history.h"
#include "graphics/text/history_save.h"
#include "graphics/text/message_console.h"
#include "host/input_cursor.h"
#include "host/input_state.h"
#include "host/menus.h"
#include "host/text_files.h"
#include "sound/saved_sound_state.h"
#include "sound/sound_channels.h"
#include "vm/builtins/system_menu.h"
#include "vm/events/event_handlers.h"
#include "vm/exec/interpreter.h"
#include "vm/exec/script_thread.h"
#include "vm/exec/skip_modes.h"
#include "vm/exec/vm_clock.h"
#include "vm/save/menu_requests.h"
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

// The save header keeps the window flag and the history apart; the message engine's routine
// serves both together, the flag first.
void WriteHistoryBlock(std::span<uint8_t> block) {
  std::vector<uint8_t> both(kSavedMessageBytes);
  if (SaveHistory(both) && block.size() + 4 == both.size())
    std::copy(both.begin() + 4, both.end(), block.begin());
}

void ReadHistoryBlock(std::span<const uint8_t> block) {
  std::vector<uint8_t> both(4, 0);
  both.insert(both.end(), block.begin(), block.end());
  int32_t flag = 0;
  LoadHistory(both, &flag);
}

}  // namespace

void PrepareExecSteps() {
  SetScreenOffset(0, 0);
  SetSaveLinks(TSaveLinks{TakeSoundRecord, IsMessageWindowOpen});
  SetSaveHistoryIo(THistoryIo{WriteHistoryBlock, ReadHistoryBlock});
  LoadReadMarks();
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
    ReadSystemFile();
    InitVarTable(GlobalVariables());
    g_tables_live = true;
  } else {
    ClearVarTable(GlobalVariables());
  }
  ResetSaveSnapshot();
  // A menu request or system menu of the last run means nothing to this one.
  ResetMenuRequests();
  ReleaseParkedRegions();
  FreeAllThreads();
  SwitchThread(CreateScriptThread(0));
  UpdateMenuState();
}

void ExecOutSteps() {
  if (g_tables_live) {
    SaveReadMarks();
    WriteSystemFile();
  }
  FlushGlyphCache();
  ResetSoundChannels();
  // In development mode the title names each release step, so an author sees where a hang is.
  ShowExecOutProgress("thumbnail");
  if (g_tables_live) {
    ShowExecOutProgress("eternal");
    FreeVarTable(EternalVariables());
    ShowExecOutProgress("global");
    FreeVarTable(GlobalVariables());
    g_tables_live = false;
  }
  for (const char* step : {"save_global", "save_threadglobal", "save_local"}) ShowExecOutProgress(step);
  ReleaseSaveSnapshot();
  CloseAllTextFiles();
  ShowExecOutProgress("SORVIN");
  FreeAllThreads();
  ShowExecOutProgress("ReleaseSpriteAll");
  ReleaseSpriteAll();
  ShowExecOutProgress("ReleaseEventAll");
  ReleaseEventAll();
  ShowExecOutProgress("FreeSorvList");
  ShowExecOutProgress("RemoveFont");
  RemoveFont();
  ShowExecOutProgress("ForExec");
  ForExec();
  ShowExecOutProgress("ExecOut - END");
}

void LoadSavedGame() {
  LoadSaveFile();
  RestoreSoundVolumes(SnapshotSound());
  UpdateMenuState();
}

void RestartSavedGameSound() { RestartSavedSound(SnapshotSound()); }

int32_t SavedWindowFlag() { return GetSavedWindowFlag(); }

}  // namespace sorvin
