// The menu-command hook of the main window: menu commands, function keys, the close request,
// dropped script sources and the compiler's and debugger's messages. What lies above the host
// (the scripts' menu requests, skip modes, the release chain, dialogs) is reached through
// MenuCommandHost, which start-up fills in; the defaults do nothing and refuse every request.
#pragma once

#include <cstdint>

#include "host/main_window.h"

namespace sorvin {

class MenuCommandHost {
 public:
  virtual ~MenuCommandHost() = default;

  // Menu requests handed to the scripts.
  virtual bool AcceptMenuRequest(int32_t code) { return false; }
  virtual void PostMenuRequest(int32_t code) {}
  // The code of the request being handled now, 0 when none.
  virtual int32_t GetMenuRequestInProgress() { return 0; }
  virtual bool IsSaveEnabled() { return false; }

  // The script VM's state.
  virtual void SetSkipMode(int32_t mode) {}
  virtual bool GetAutoMode() { return false; }
  virtual bool IsNextChoiceEnabled() { return false; }
  virtual bool IsPrevChoiceEnabled() { return false; }
  virtual void ConfirmReturnToTitle() {}
  virtual void EndAllThreads() {}
  virtual void CloseMovie() {}
  virtual void CaptureScreen() {}
  virtual void OpenDebugLog() {}

  // The ends: the saved window state, the release chain before the quit message (ExecOut, the
  // script objects, the tidy-up), and the running flags written back when the user stays.
  virtual void SaveWindowState() {}
  virtual void ReleaseForExit() {}
  virtual void WriteRunningFlags() {}

  // Dialogs (the about box notes the script position first in development mode).
  virtual void RunAboutDialog() {}
  virtual void RunSpeedConfigDialog() {}
  virtual void RunVolumeConfigDialog() {}
  virtual void RunSelFontDialog() {}
  virtual void RunVoiceSetupDialog() {}
  virtual void RunScreenOptionDialog() {}
  virtual void RunUserSupportDialog() {}
  // The TOPMOST option applied again (after the screen-option dialog).
  virtual void ReapplyTopMost() {}

  // Developer aids.
  virtual void LaunchScriptCompiler() {}
  virtual void OpenEditorAtLine() {}
  // The message record with "\r\n\r\n" appended, put on the clipboard.
  virtual void CopyMessageRecord() {}
  virtual void ResizeStatusBar(WParam wParam, LParam lParam) {}
};

// Not owned; nullptr restores the default. Returns the previous one.
MenuCommandHost* SetMenuCommandHost(MenuCommandHost* host);
MenuCommandHost& GetMenuCommandHost();

// AcceptMenuRequest and, when it agrees, PostMenuRequest. The load and save requests are
// refused while LOADSAVEDISABLE is 1, as their items stay grey then.
void PostMenuRequestChecked(int32_t code);

// IGNORESCREENMODE 0: SetFullScreen(full); otherwise request 92 (full) or 93 (window).
void SwitchScreenMode(int32_t full);

// The TWindowHook: 1 for the close request, command 40001, the debugger's terminate message
// and the refused system commands; 0 otherwise, so the default procedure sees the rest.
int32_t CommandHook(Window* window, uint32_t message, WParam wParam, LParam lParam);

// Messages of the external compiler (finished, failed) and debugger (terminate the engine).
namespace msg {
constexpr uint32_t kCompileDone = 0x9002;
constexpr uint32_t kCompileFailed = 0x9003;
constexpr uint32_t kDebuggerTerminate = 0xA00B;
constexpr uint32_t kTraceTimerId = 0x10002;
}  // namespace msg

}  // namespace sorvin
