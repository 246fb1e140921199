// What the menu-command hook reaches above the host: the scripts' menu requests, the skip and
// choice flags, the release chain, the developer aids and the dialogs (the ones not built yet
// are named seams).
#include "app/engine_hosts.h"
#include "app/shutdown.h"
#include "dialogs/devaids/editor_launch.h"
#include "dialogs/devaids/message_record.h"
#include "dialogs/devaids/script_compiler.h"
#include "dialogs/settings_dialogs.h"
#include "graphics/screen/screen_capture.h"
#include "host/menu_commands.h"
#include "host/settings_links.h"
#include "sound/movie_window.h"
#include "vm/dispatch/builtin_dispatch.h"
#include "vm/errors/debug_log.h"
#include "vm/exec/skip_modes.h"
#include "vm/save/menu_requests.h"

namespace sorvin {
namespace {

// A null link means there is no dialog to open, and the command then does nothing.
void RunLink(void (*dialog)()) {
  if (dialog) dialog();
}

// Forwards each menu command to the engine function behind it and keeps no state of its own. The
// sorvin:: prefix matters: inside a member, the bare name would find the member itself instead of
// the engine function. It also picks the functions of sorvin proper, not those of the same names
// in sorvin::pending.
class EngineMenuCommandHost : public MenuCommandHost {
 public:
  bool AcceptMenuRequest(int32_t code) override { return sorvin::AcceptMenuRequest(code); }
  void PostMenuRequest(int32_t code) override { sorvin::PostMenuRequest(code); }
  // Passes on the code itself, where EngineInputHost reduces the same value to a yes or no.
  int32_t GetMenuRequestInProgress() override { return sorvin::GetMenuRequestInProgress(); }
  bool IsSaveEnabled() override { return sorvin::IsSaveEnabled(); }

  void SetSkipMode(int32_t mode) override { sorvin::SetSkipMode(mode); }
  bool GetAutoMode() override { return sorvin::GetAutoMode(); }
  bool IsNextChoiceEnabled() override { return sorvin::IsNextChoiceEnabled(); }
  bool IsPrevChoiceEnabled() override { return sorvin::IsPrevChoiceEnabled(); }
  void ConfirmReturnToTitle() override { sorvin::ConfirmReturnToTitle(); }
  void EndAllThreads() override { sorvin::EndAllThreads(); }
  void CloseMovie() override { sorvin::CloseMovie(); }
  void CaptureScreen() override { sorvin::CaptureScreen(); }
  void OpenDebugLog() override { sorvin::OpenDebugLog(); }

  void SaveWindowState() override { sorvin::SaveWindowState(); }
  void ReleaseForExit() override { sorvin::ReleaseForExit(); }
  void WriteRunningFlags() override { sorvin::WriteRunningFlags(); }

  void RunAboutDialog() override { sorvin::RunAboutDialog(); }
  // The link is fetched at each command rather than stored, so a dialog linked after this host was
  // created is still found. RunLink covers the case of none.
  void RunSpeedConfigDialog() override { RunLink(GetSettingsLinks().run_speed_dialog); }
  void RunVolumeConfigDialog() override { RunLink(GetSettingsLinks().run_volume_dialog); }
  void RunSelFontDialog() override { sorvin::RunSelFontDialog(); }
  void RunVoiceSetupDialog() override { sorvin::RunVoiceSetupDialog(); }
  void RunScreenOptionDialog() override { sorvin::RunScreenOptionDialog(); }
  void RunUserSupportDialog() override { sorvin::RunUserSupportDialog(); }
  void ReapplyTopMost() override { SetTopMost(-1); }

  void LaunchScriptCompiler() override { sorvin::LaunchScriptCompiler(); }
  void OpenEditorAtLine() override {
    // The position is read when the command arrives, so the editor opens at the script line
    // current at that moment.
    const TScriptPosition& at = GetScriptPosition();
    sorvin::OpenEditorAtLine(at.name, at.line);
  }
  void CopyMessageRecord() override { sorvin::CopyMessageRecord(); }
};

}  // namespace

// The host is built on the first call, and later calls return the same object. Callers must not
// delete it.
MenuCommandHost* GetEngineMenuCommandHost() {
  static EngineMenuCommandHost host;
  return &host;
}

}  // namespace sorvin
