/*
 * Turns menu commands, function keys, dropped files and close or debugger messages into actions.
 * CommandHook takes the window message and hands it to a helper, which calls the installed
 * MenuCommandHost, changes a setting or posts a menu request. Requests go through
 * PostMenuRequestChecked, which applies the load/save lock and asks the host before posting. Where
 * the default window procedure must not act on a message, the code calls SetHookResult and returns
 * 1.
 */
#include "host/menu_commands.h"

#include "host/callbacks.h"
#include "host/display_modes.h"
#include "host/input_host.h"
#include "host/input_joystick.h"
#include "host/input_state.h"
#include "host/menu_ids.h"
#include "host/menus.h"
#include "host/message_box.h"
#include "host/settings_links.h"
#include "host/settings_options.h"
#include "host/settings_registry.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "platform/window_queue.h"

namespace sorvin {
namespace {

MenuCommandHost g_default_host;
// Never null: SetMenuCommandHost puts the default back for a null argument, so callers use the
// reference unchecked.
MenuCommandHost* g_host = &g_default_host;

// Without an is_product_mode link this is false, so the development features stay off.
bool Development() {
  auto product = GetSettingsLinks().is_product_mode;
  return product && !product();
}

// Function key n (1-12).
constexpr uint32_t F(int n) { return vk::kF1 + static_cast<uint32_t>(n - 1); }

bool IsLoadOrSave(int32_t code) { return code >= menu_request::kLoad && code <= menu_request::kSaveByName; }

// The press filter may drop the aux press, but the skip mode is set regardless.
void AuxAndSkip(int32_t mode) {
  InjectAuxPress();
  GetMenuCommandHost().SetSkipMode(mode);
}

// The scripts' backlog key: a press and release of Page Up, seen by the polled keys too.
void PressPageUp() {
  GetInputHost().PostKey(vk::kPrior, true);
  GetInputHost().PostKey(vk::kPrior, false);
}

// Any nonzero value counts as on and becomes 0. The registry and the check mark change together,
// and the new value is returned.
int32_t ToggleRegistryFlag(const char* name, uint32_t item) {
  int32_t now = ReadEngineRegInt(name, 0) ? 0 : 1;
  WriteEngineRegInt(name, now);
  CheckMenuItem(static_cast<int32_t>(item), now != 0);
  return now;
}

// With gui_exit_dlg a request is posted and nothing is saved here; otherwise the state is saved,
// the user is asked, and only a yes releases the host and quits. Both ways claim the message,
// since the default procedure would destroy the window.
int32_t Close(Window*) {
  MenuCommandHost& host = GetMenuCommandHost();
  if (MenuSettings().gui_exit_dlg) {
    PostMenuRequestChecked(menu_request::kClose);
  } else {
    host.SaveWindowState();
    if (AskYesNo("%s", Jp("終了してよろしいですか？"))) {
      host.ReleaseForExit();
      PostQuitMessage(0);
    } else {
      // SaveWindowState has just cleared them while the program goes on.
      host.WriteRunningFlags();
    }
  }
  SetHookResult(1);
  return 1;
}

void RunCommand(uint32_t id) {
  using namespace menu_id;
  MenuCommandHost& host = GetMenuCommandHost();
  const TMenuSettings& s = MenuSettings();
  if (id >= kNanido0 && id <= kNanido4) {
    SetNanido(static_cast<int32_t>(id - kNanido0));
    return;
  }
  if (id >= kSpeed0 && id <= kSpeed3) {
    SetGameSpeed(static_cast<int32_t>(id - kSpeed0));
    return;
  }
  switch (id) {
    case kFullScreen:
      SwitchScreenMode(1);
      break;
    case kWindow:
      SwitchScreenMode(0);
      break;
    case kAbout:
      host.RunAboutDialog();
      break;
    case kSpeed:
      host.RunSpeedConfigDialog();
      break;
    case kVolume:
      host.RunVolumeConfigDialog();
      break;
    case kCapture:
      host.CaptureScreen();
      break;
    case kForceSkip:
      AuxAndSkip(4);
      break;
    case kSave:
      PostMenuRequestChecked(menu_request::kSave);
      break;
    case kLoad:
      if (host.GetMenuRequestInProgress() != menu_request::kLoad) PostMenuRequestChecked(menu_request::kLoad);
      break;
    case kSaveAs:
      PostMenuRequestChecked(menu_request::kSaveByName);
      break;
    case kLoadByName:
      PostMenuRequestChecked(menu_request::kLoadByName);
      break;
    case kReadSkip:
      AuxAndSkip(2);
      break;
    case kAutoPlay:
      AuxAndSkip(3);
      break;
    case kBacklog:
      PressPageUp();
      break;
    case kToTitle:
      host.ConfirmReturnToTitle();
      break;
    case kHelp:
      OpenHelpFile();
      break;
    case kConfig:
      if (s.noconfig) PostMenuRequestChecked(menu_request::kConfig);
      break;
    case kScreenOption:
      RunPreDialogCallback();
      host.RunScreenOptionDialog();
      host.ReapplyTopMost();
      break;
    case kFont:
      host.RunSelFontDialog();
      break;
    case kErrorLog:
      host.OpenDebugLog();
      break;
    case kVoiceSetup:
      host.RunVoiceSetupDialog();
      break;
    case kJoystick:
      // Any active use goes to 0; from 0 it takes the joyuse setting, so a 2 there turns both pads
      // on.
      SetJoystickUse(GetJoystickUse() ? 0 : s.joyuse);
      break;
    case kNoMovie:
      ToggleRegistryFlag("AbnormalMovieTerminateFlg", kNoMovie);
      break;
    case kUserSupport:
      host.RunUserSupportDialog();
      break;
    case kHelpRequest:
      PostMenuRequestChecked(menu_request::kHelp);
      break;
    case kQuickSave:
      PostMenuRequestChecked(menu_request::kQuickSave);
      break;
    case kQuickLoad:
      PostMenuRequestChecked(menu_request::kQuickLoad);
      break;
    case kPrevChoice:
      PostMenuRequestChecked(menu_request::kPrevChoice);
      break;
    case kNextChoice:
      PostMenuRequestChecked(menu_request::kNextChoice);
      break;
    case kWideMode:
      // Toggled before the request is posted, so whoever handles it finds the new value in the
      // registry.
      ToggleRegistryFlag("WideMode", kWideMode);
      PostMenuRequestChecked(menu_request::kWideMode);
      break;
    default:
      break;
  }
}

// The UXA edition's keys: F1 help, F2 screen mode, F3 configuration, F4 save, F5 load.
uint32_t MapUxaKey(uint32_t key) {
  // Applied once, not in a chain: F1 becomes F12 and stops there, although F12 itself becomes F10.
  // FunctionKey has no case for F10, so the physical F12 does nothing there.
  switch (key) {
    case F(1):
      return F(12);
    case F(2):
      return F(4);
    case F(3):
      return F(9);
    case F(4):
      return F(2);
    case F(5):
      return F(3);
    case F(12):
      return F(10);
    default:
      return key;
  }
}

void FunctionKey(uint32_t key) {
  MenuCommandHost& host = GetMenuCommandHost();
  const TMenuSettings& s = MenuSettings();
  // Gates F6 to F9 only; help, save, load and capture have their own conditions or none.
  bool fn = s.fn_disable != 1;
  if (CurrentMenuEdition() == TMenuEdition::kUxa) {
    // Has to be tested before the mapping, because F3 is turned into F9 and would then be taken
    // for the previous-choice key.
    if (key == F(9)) {
      PostMenuRequestChecked(menu_request::kPrevChoice);
      return;
    }
    key = MapUxaKey(key);
  }
  switch (key) {
    case 'C':
      if (Development()) host.CopyMessageRecord();
      break;
    case F(1):
      OpenHelpFile();
      break;
    case F(2):
      if (host.IsSaveEnabled()) PostMenuRequestChecked(menu_request::kSave);
      break;
    case F(3):
      PostMenuRequestChecked(menu_request::kLoad);
      break;
    case F(5):
      if (s.capture_disable != 1) host.CaptureScreen();
      break;
    case F(6):
      if (fn) AuxAndSkip(3);
      break;
    case F(7):
      if (fn) AuxAndSkip(2);
      break;
    case F(8):
      if (!fn) break;
      if (CurrentMenuEdition() == TMenuEdition::kZepa)
        PressPageUp();
      else
        AuxAndSkip(4);
      break;
    case F(9):
      if (fn && s.noconfig) PostMenuRequestChecked(menu_request::kConfig);
      break;
    case F(11):
      host.OpenEditorAtLine();
      break;
    case F(12):
      PostMenuRequestChecked(menu_request::kHelp);
      break;
    default:
      break;  // F4 and Alt+Enter belong to the screen-mode hook
  }
}

// Alt with a function key arrives as a system key: Alt+F2 saves by name, Alt+F3 loads by name.
// Three editions and the nosaveas setting switch both off, and MapUxaKey is not applied.
void SystemKey(uint32_t key) {
  TMenuEdition e = CurrentMenuEdition();
  if (e == TMenuEdition::kZepa || e == TMenuEdition::kUxa || e == TMenuEdition::kQel ||
      MenuSettings().nosaveas)
    return;
  if (key == F(2)) PostMenuRequestChecked(menu_request::kSaveByName);
  if (key == F(3)) PostMenuRequestChecked(menu_request::kLoadByName);
}

// The extension runs from the last dot, dot included, in any letter case: story.TXT passes, a name
// without a dot fails.
bool IsScriptSource(std::string_view path) {
  size_t dot = sjis::FindLastChar(path, '.');
  if (dot == sjis::npos) return false;
  std::string_view ext = path.substr(dot);
  return sjis::CompareIgnoreCase(ext, ".sns") == 0 || sjis::CompareIgnoreCase(ext, ".txt") == 0;
}

// Only the first file counts. If it is no script or cannot be remembered, the dropped file is
// forgotten and no compiler starts.
void DroppedFiles(WParam wParam) {
  const DropList* list = DropListFromWParam(wParam);
  if (!list || list->empty()) return;
  const std::string& first = list->front();
  if (IsScriptSource(first) && RememberDroppedFile(first))
    GetMenuCommandHost().LaunchScriptCompiler();
  else
    ForgetDroppedFile();
}

// Like a confirmed close but without the question: the window state is saved before the host
// releases anything and the quit message is posted.
int32_t DebuggerTerminate() {
  MenuCommandHost& host = GetMenuCommandHost();
  host.SaveWindowState();
  host.ReleaseForExit();
  PostQuitMessage(0);
  SetHookResult(1);
  return 1;
}

}  // namespace

MenuCommandHost* SetMenuCommandHost(MenuCommandHost* host) {
  MenuCommandHost* previous = g_host;
  g_host = host ? host : &g_default_host;
  return previous;
}

MenuCommandHost& GetMenuCommandHost() { return *g_host; }

// The setting is checked first, so a disabled load or save never gets as far as the host.
void PostMenuRequestChecked(int32_t code) {
  if (IsLoadOrSave(code) && MenuSettings().loadsave_disable == 1) return;
  MenuCommandHost& host = GetMenuCommandHost();
  if (host.AcceptMenuRequest(code)) host.PostMenuRequest(code);
}

void SwitchScreenMode(int32_t full) {
  // With ignore_screen_mode set, the switch is left to whoever handles the request.
  if (!MenuSettings().ignore_screen_mode)
    SetFullScreen(full);
  else
    PostMenuRequestChecked(full ? menu_request::kFullScreen : menu_request::kWindow);
}

int32_t CommandHook(Window* window, uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case msg::kSize:
      if (Development()) GetMenuCommandHost().ResizeStatusBar(wParam, lParam);
      return 0;
    case msg::kClose:
      return Close(window);
    case msg::kKeyDown:
      FunctionKey(static_cast<uint32_t>(wParam));
      return 0;
    case msg::kSysKeyDown:
      SystemKey(static_cast<uint32_t>(wParam));
      return 0;
    case msg::kCommand:
      if (wParam == menu_id::kExit) {
        // Posted rather than closed here, so that the exit command takes the same path through the
        // hooks as any other close message.
        PostMessage(window, msg::kClose);
        SetHookResult(1);
        return 1;
      }
      RunCommand(static_cast<uint32_t>(wParam));
      return 0;
    case msg::kSysCommand:
      // The screen saver and monitor power-off wait while the game plays by itself.
      if (GetMenuCommandHost().GetAutoMode() &&
          ((wParam & 0xFFFF) == msg::kScMonitorPower || wParam == msg::kScScreenSave)) {
        // Claimed, so the default procedure does not start the screen saver or power down the
        // monitor.
        SetHookResult(1);
        return 1;
      }
      return 0;
    case msg::kInitMenu:
      UpdateMenuState();
      return 0;
    case msg::kDropFiles:
      DroppedFiles(wParam);
      return 0;
    case msg::kCompileDone:
      // Threads and movie are ended only while a dropped file is still remembered; kCompileFailed
      // forgets it instead and lets the game run on.
      if (GetDropMode() == 2 && !GetDroppedFile().empty()) {
        GetMenuCommandHost().EndAllThreads();
        GetMenuCommandHost().CloseMovie();
      }
      return 0;
    case msg::kCompileFailed:
      ForgetDroppedFile();
      return 0;
    case msg::kDebuggerTerminate:
      return DebuggerTerminate();
    default:
      return 0;  // the 100 ms trace timer included: the trace keeps nothing here
  }
}

}  // namespace sorvin
