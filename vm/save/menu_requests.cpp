/*
 * Holds one pending menu request and carries it out from the interpreter tick. PostMenuRequest
 * fills the slot, and ProcessMenuRequest empties it and passes the code to Handle, which fires a
 * script hook or runs a save or load here. Both load paths end in RequestLoad, which records the
 * file and switches the VM state; the tick learns of it through -1. While a system menu is open,
 * the pending request waits and NotifySystemMenu reports arrivals to the scripts.
 */
#include "vm/save/menu_requests.h"

#include "host/input_state.h"
#include "host/message_box.h"
#include "host/settings_env.h"
#include "host/settings_registry.h"
#include "platform/files.h"
#include "platform/text_encoding.h"
#include "vm/events/event_handlers.h"
#include "vm/exec/interpreter.h"
#include "vm/save/save_file_dialog.h"
#include "vm/save/save_paths.h"
#include "vm/save/save_state.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

constexpr int32_t kQuickFiles = 8;

TMenuRequestState g_state;

void FireReal(uint32_t event_code, bool has_arg, int32_t arg) {
  // The argument must be on the value stack before FireEvent, which is told only the count.
  if (has_arg) PushInt(arg);
  FireEvent(event_code, has_arg ? 1 : 0, false);
}

// Never null, as SetMenuHookFire puts FireReal back for a null argument, so callers need no check.
TMenuHookFire g_fire = FireReal;

void Hook(uint32_t code) { g_fire(code, false, 0); }

// Player's by-name load: the chosen file must check out before the run is given up.
bool LoadByName() {
  std::string path;
  // Anything but 0 from the dialog means no file to use, and RequestLoad is then not reached.
  return SaveFileDialog(path, false, "") == 0 && RequestLoad(path);
}

void SaveByName() {
  std::string path;
  if (SaveFileDialog(path, true, SaveSnapshot().header.title) != 0) return;
  // The flag is cleared only after a successful write with saving not disabled by the setting.
  if (WriteSaveFile(path) && GetLoadSaveDisableSetting() == 0) SaveFlags().loaded_since_save = 0;
}

// True when a load restart was asked for.
bool Handle(int32_t code) {
  // Only the two load commands can return true. A hook returns false even for kLoad, since the
  // script decides what follows.
  switch (code) {
    case 1:
      Hook(menu_hook::kLoad);
      break;
    case 2:
      return LoadByName();
    case 3:
      Hook(menu_hook::kSave);
      break;
    case 4:
      SaveByName();
      break;
    case 5:
      return QuickLoad();
    case 6:
      QuickSave();
      break;
    case 92:
      Hook(menu_hook::kFullScreen);
      break;
    case 93:
      Hook(menu_hook::kWindowMode);
      break;
    case 94:
      // The one hook with an argument: it passes the stored WideMode value, or 0 when there is
      // none.
      g_fire(menu_hook::kWideMode, true, ReadEngineRegInt("WideMode", 0));
      break;
    case 95:
      Hook(menu_hook::kCloseQuery);
      break;
    case 96:
      Hook(menu_hook::kNextChoice);
      break;
    case 97:
      Hook(menu_hook::kPrevChoice);
      break;
    case 98:
      Hook(menu_hook::kHelp);
      break;
    case 99:
      Hook(menu_hook::kConfig);
      break;
    default:
      break;
  }
  return false;
}

}  // namespace

TMenuRequestState& MenuRequests() { return g_state; }

TMenuHookFire SetMenuHookFire(TMenuHookFire fire) {
  TMenuHookFire old = g_fire;
  g_fire = fire ? fire : FireReal;
  return old;
}

bool AcceptMenuRequest(int32_t code) {
  if (g_state.system_menu != 0 && code == g_state.system_menu) return false;
  g_state.arrived = 1;
  return true;
}

void PostMenuRequest(int32_t code) {
  // With input masked, code 94 is still pended but code 6 is dropped, not kept for later.
  if ((code >= 92 && code <= 95) || IsInputMasked() == 0) g_state.pending = code;
}

void NotifySystemMenu() {
  if (g_state.arrived && g_state.system_menu != 0) Hook(menu_hook::kInterrupt);
  // Cleared even with no menu open, so an old arrival cannot fire the interrupt hook for a menu
  // opened later.
  g_state.arrived = 0;
}

int32_t ProcessMenuRequest() {
  if (g_state.system_menu != 0 || g_state.pending == 0) return 0;
  const int32_t code = g_state.pending;
  // Cleared first: a hook or box may post again, and that newer request must survive.
  g_state.pending = 0;
  // Set before Handle so that a script reacting to the hook can read the code, and EnterSystemMenu
  // can adopt it.
  g_state.in_progress = code;
  return Handle(code) ? -1 : 0;
}

int32_t GetMenuRequestInProgress() { return g_state.in_progress; }
bool IsSaveEnabled() { return SaveFlags().save_enabled != 0; }

// Remembers which request opened the menu, so that AcceptMenuRequest can refuse the same one
// again: opened by 3, it refuses 3. The value 1 stands in when no request is in progress, because
// 0 would mean no menu.
void EnterSystemMenu() { g_state.system_menu = g_state.in_progress > 0 ? g_state.in_progress : 1; }

// The request in progress is cleared too, or the next EnterSystemMenu would adopt a finished one.
void LeaveSystemMenu() { g_state.system_menu = g_state.in_progress = 0; }

void ResetMenuRequests() { g_state = TMenuRequestState{}; }

int32_t ReadQuickNum() {
  const int32_t n = ReadEngineRegInt("QuickNum", 0);
  // The second step handles negative values, whose remainder is negative in C++: -3 gives -3 + 8 =
  // 5, and 11 gives 3.
  return (n % kQuickFiles + kQuickFiles) % kQuickFiles;
}

bool QuickSave() {
  if (GetQuicksaveFailsafe() && !AskYesNo("%s", Jp("クイックセーブします。よろしいですか？"))) return false;
  // Nothing is written then: no success to report, and the ring stays on the file it has.
  if (GetLoadSaveDisableSetting() != 0) return false;
  // Moves to the file after the newest and wraps, so 7 is followed by 0 and the oldest file is
  // overwritten.
  const int32_t next = (ReadQuickNum() + 1) % kQuickFiles;
  // The file first, the pointer second: a crash between them leaves the ring at the older
  // file, which is whole.
  if (!WriteSaveFile(SaveSlotFileName(10003, next))) return false;
  SaveFlags().loaded_since_save = 0;
  WriteEngineRegInt("QuickNum", next);
  ShowInfo("%s", Jp("クイックセーブしました"));
  return true;
}

bool QuickLoad() {
  if (GetQuickloadFailsafe() && !AskYesNo("%s", Jp("クイックロードします。よろしいですか？"))) return false;
  const std::string path = SaveSlotFileName(10003, ReadQuickNum());
  const std::string host = SaveHostPath(path);
  // A missing file is reported as no quick save, apart from the load failure below, which means
  // the file exists but did not pass the check.
  if (host.empty() || !IsHostFile(host)) {
    ShowInfo("%s", Jp("クイックセーブされていません"));
    return false;
  }
  if (RequestLoad(path)) return true;
  ShowInfo("%s", Jp("ロードに失敗しました"));
  return false;
}

bool RequestLoad(const std::string& engine_path) {
  std::string why;
  // The check comes before any state changes, so a bad file leaves the current run going.
  if (!CheckSaveFile(engine_path, &why)) {
    ReportSaveProblem("load: " + engine_path + ": " + why);
    return false;
  }
  TSaveFlags& flags = SaveFlags();
  flags.load_path = engine_path;
  flags.loaded_since_save = 1;
  // The path and flag are set first, so they are in place once the VM state asks for the restart.
  SetVmState(kVmLoadRestart);
  return true;
}

}  // namespace sorvin
