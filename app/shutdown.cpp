/*
 * Writes what the next start needs to know and takes the engine down, by several routes built from
 * the same steps. AbnormalTerminateFlg goes to 1 at start-up and back to 0 on each orderly route,
 * so a 1 found at the next start means the last run was cut short. The full-screen state is both
 * saved and torn down here, so the steps that read it must not see a value the teardown has
 * changed.
 */
#include "app/shutdown.h"

#include "app/engine_state.h"
#include "app/run_frame.h"
#include "graphics/screen/screen_view.h"
#include "host/display_modes.h"
#include "host/menu_commands.h"
#include "host/registry.h"
#include "host/settings_env.h"
#include "host/settings_options.h"
#include "host/settings_registry.h"
#include "platform/screen_placement.h"
#include "platform/window_queue.h"
#include "sound/movie_window.h"
#include "vm/exec/run_mode.h"
#include "vm/objects/script_object.h"

namespace sorvin {
namespace {

void WriteFlushed(const char* name, const char* text) {
  WriteRegStringFlush(GetRegGlobalSetting(), GetRegLocalSetting(), name, text);
}

void SetDevTitle(const char* title) {
  // The title serves as a progress display in development mode, and these steps may run when there
  // is no window.
  if (GetRunMode() != kRunDevelopment) return;
  if (Window* w = GetMainWindow()) w->SetTitle(title);
}

}  // namespace

void WriteRunningFlags() {
  WriteFlushed("AbnormalTerminateFlg", "1");
  WriteFlushed("WinStat", "0");
}

void ClearRunningFlagIfStartFails() {
  if (!EngineState().run_started) WriteFlushed("AbnormalTerminateFlg", "0");
}

void SaveWindowState() {
  WriteFlushed("AbnormalTerminateFlg", "0");
  // Read once, so that WinStat and the position agree. In full screen the position entries are
  // left alone and keep the last windowed place.
  int32_t full = IsMenuBarRevealActive();
  WriteEngineRegInt("WinStat", full);
  WriteEngineRegInt("NANIDO", GetNanido());
  WriteEngineRegInt("GameSpeed", GetGameSpeed());
  WriteEngineRegInt("TOPMOST", EngineState().topmost);
  WriteEngineRegInt("FullScFreq", GetFullScFreq());
  WriteEngineRegInt("FullScBits", GetFullScBits());
  int32_t x = 0, y = 0;
  if (!full && ScreenWindowPosition(&x, &y)) {
    WriteEngineRegInt("WinPosX", x);
    WriteEngineRegInt("WinPosY", y);
  }
}

void DoKatazuke() {
  SetDevTitle("KATAZUKE");
  // Taken before SetFullScreen(0) and put back afterwards, so a save that follows still writes the
  // mode the user was in.
  int32_t reveal = IsMenuBarRevealActive();
  SetFullScreen(0);
  ShowFrontBuffer(nullptr);
  SetMenuBarRevealActive(reveal);
  SetDevTitle("KATAZUKE - END");
}

void ReleaseForExit() {
  CloseMovie();
  ExecOutSteps();
  FreeAllScriptObjects();
  DoKatazuke();
}

void QuitCallback() {
  // A fatal box may be raised away from the main thread; the release runs only there.
  RunOnMainThread([] {
    // Only the crash flag is written on this route; the options and window position stay as they
    // were last stored.
    WriteFlushed("AbnormalTerminateFlg", "0");
    ReleaseForExit();
    PostQuitMessage(0);
  });
}

void EndWithoutAsking() {
  SaveWindowState();
  ReleaseForExit();
  PostQuitMessage(0);
}

void EndProgramFromScript() {
  // Releases the script side before the state is written, unlike EndWithoutAsking; both orders
  // work because neither step depends on the other's result.
  ExecOutSteps();
  FreeAllScriptObjects();
  SaveWindowState();
  DoKatazuke();
  PostQuitMessage(0);
}

int32_t SetTopMost(int32_t on) {
  int32_t previous = EngineState().topmost;
  if (on != -1) EngineState().topmost = on;
  SetScreenWindowTopMost(EngineState().topmost != 0);
  return previous;
}

void ToWindowCallback() { SwitchScreenMode(0); }
void ToFullScreenCallback() { SwitchScreenMode(1); }

void ExitRestoreScreenSaver() {
  TEngineState& s = EngineState();
  // A negative value means there is nothing to put back. Storing -1 at the end makes a second call
  // do nothing.
  if (s.saved_screen_saver < 0) return;
  SetScreenSaverOn(s.saved_screen_saver != 0);
  s.saved_screen_saver = -1;
}

}  // namespace sorvin
