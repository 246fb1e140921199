// Start-up from the window class to the screen page: options, the main window, the screen
// geometry and callbacks, the screen saver, the user options and the first front buffer.
#include <algorithm>
#include <cstdlib>

#include "app/dev_file.h"
#include "app/editor_probe.h"
#include "app/engine_hosts.h"
#include "app/engine_state.h"
#include "app/pending_steps.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "app/window_geometry.h"
#include "debugger/engine_debugger.h"
#include "graphics/image/image_cache.h"
#include "graphics/pages/page_store.h"
#include "graphics/screen/screen_view.h"
#include "graphics/text/glyph_builder.h"
#include "host/callbacks.h"
#include "host/display_modes.h"
#include "host/env_file.h"
#include "host/file_layer.h"
#include "host/main_window.h"
#include "host/menu_commands.h"
#include "host/menus.h"
#include "host/message_box.h"
#include "host/registry.h"
#include "host/settings_env.h"
#include "host/settings_links.h"
#include "host/settings_options.h"
#include "host/settings_registry.h"
#include "platform/exit.h"
#include "platform/screen_placement.h"
#include "platform/text_encoding.h"
#include "platform/window_screen.h"
#include "sound/sound_device.h"
#include "vm/exec/run_mode.h"
#include "vm/input/input_services.h"

namespace sorvin {
namespace {

constexpr size_t kEngineTextBuffer = 260;  // editor command and watch list
constexpr uint32_t kF2 = vk::kF1 + 1;      // the UXA edition's screen-mode key

bool Development() { return GetRunMode() == kRunDevelopment; }

// The Zepa setting wins; the edition named by the settings file is consulted only when it is off.
const char* MenuResourceName() {
  if (GetZepaMenuSetting()) return MenuResourceNameOf(TMenuEdition::kZepa);
  return MenuResourceNameOf(MenuEditionFromEnv());
}

// Reads the whole set of links, changes one and stores it back, so links installed by others
// survive.
void EnableMenuItemLink() {
  SettingsLinks links = GetSettingsLinks();
  links.enable_menu_item = EnableMenuItem;
  SetSettingsLinks(links);
}

std::string ReadEngineRegText(const char* name, const char* fallback) {
  char buffer[kEngineTextBuffer];
  ReadRegString(GetRegGlobalSetting(), GetRegLocalSetting(), name, fallback, buffer, sizeof buffer);
  return buffer;
}

}  // namespace

// Runs before the main window exists, so the menu choice and the command hook are in place when
// CreateMainWindow opens it. CommandHook must be added before the input services, whose own hook
// is meant to come after it.
void PrepareWindowClass() {
  SelectMenuResource(MenuResourceName());
  EnableMenuItemLink();
  SetMenuCommandHost(GetEngineMenuCommandHost());
  SetScreenMarginLink(SetScreenMargin);
  AddWindowHook(CommandHook);
  // There is no page to show yet; FinishStartup supplies the first one.
  ShowFrontBuffer(nullptr);
  RegisterFreeAllPages();
  // Its first ResetInput adds the input hook behind the command and paint hooks. It also makes
  // the Space and joystick choices and loads the user options, which nothing before the screen
  // page reads; the options need the VM's fast-mode link, which the services install first.
  InstallInputServices(GetEngineInputHost());
}

// Loads the stored options into the engine state and the setting stores. CreateMainWindow uses the
// position read here and SetUpScreenAndCallbacks the topmost and full-screen values, so this must
// run before both.
void ReadOptionValues() {
  TEngineState& s = EngineState();
  TStartupValues v;
  // Stored numbers may be out of range and are pulled to the nearest limit: a NANIDO of 7 becomes
  // 4 and one of -1 becomes 0.
  v.nanido = std::clamp(ReadEngineRegInt("NANIDO", 0), 0, 4);
  v.game_speed = std::clamp(ReadEngineRegInt("GameSpeed", 1), 0, 3);
  v.reprot_no_voice = ReadEngineRegInt("ReprotNoVoice", 0);
  v.reprot_no_pic = ReadEngineRegInt("ReprotNoPic", 0);
  v.log_no_voice = ReadEngineRegInt("LogNoVoice", 1);
  v.log_no_pic = ReadEngineRegInt("LogNoPic", 1);
  v.auto_open_error_line = ReadEngineRegInt("AutoOpenErrorLine", 1);
  v.fast_voice_play = ReadEngineRegInt("FastVoicePlay", 0);
  SetStartupValues(v);
  s.topmost = ReadEngineRegInt("TOPMOST", 0);
  SetFullScFreq(ReadEngineRegInt("FullScFreq", 0));
  SetFullScBits(ReadEngineRegInt("FullScBits", 0));
  // -9999 stands for no saved position. With a desktop starting at 0 and a client width of 800,
  // ComputeWindowGeometry accepts nothing left of -640, so the window opens at the default place.
  s.win_pos_x = ReadEngineRegInt("WinPosX", -9999);
  s.win_pos_y = ReadEngineRegInt("WinPosY", -9999);
  s.watch_list = ReadEngineRegText("WatchList", "");
  s.editor_command = ReadEngineRegText("Editor", "none");
  // The editor is searched for only in development mode and only while no choice is stored; "none"
  // is the mark for that.
  if (Development() && s.editor_command == "none") s.editor_command = DetectEditor();
}

void CreateMainWindow() {
  TEngineState& s = EngineState();
  const int32_t w = GetClientWidthSetting(), h = GetClientHeightSetting();
  ScreenWindowOptions o;
  o.title = GetTitleBarSetting();
  o.client_width = w;
  o.client_height = h;
  // Stays hidden until SetUpScreenAndCallbacks shows it, so the move to the saved position below
  // is not seen.
  o.hidden = true;
  std::string why;
  s.main_window = OpenScreenWindow(MainWndProc, o, &why);
  if (!s.main_window) {
    ShowError(Jp("ウィンドウを作成できませんでした。\n%s"), why.c_str());
    QuitProcess(-1);
  }
  // The engine state owns the window and this is a plain pointer to it, so it has to be cleared
  // before the owner lets the window go.
  SetMainWindow(s.main_window.get());
  TWindowGeometryInput in;
  // Without desktop bounds, a desktop of just the client size at 0,0 stands in, so a saved
  // position far from the origin is refused.
  if (!QueryVirtualDesktop(&in.desktop)) in.desktop = {0, 0, w, h};
  in.saved_x = s.win_pos_x;
  in.saved_y = s.win_pos_y;
  in.width = w;
  in.height = h;
  in.development = Development();
  in.save_screenpos = GetSaveScreenposSetting();
  TWindowGeometry g = ComputeWindowGeometry(in);
  // A saved position off the desktop also cancels the stored full-screen state, and this start is
  // windowed.
  if (g.drop_saved_screen_mode) s.win_stat = 0;
  if (g.at_saved_position) MoveScreenWindow(g.x, g.y);
  if (Development()) pending::CreateStatusStrip();
}

// Needs the main window and the option values. The screen sizes are set first, then the callbacks
// that switch modes, and last the steps that act on the visible window.
void SetUpScreenAndCallbacks() {
  const int32_t w = GetClientWidthSetting(), h = GetClientHeightSetting();
  TrimMenu();
  if (!GetLoadSaveDisableSetting()) {
    BuildGlyphCache();
    BuildGlyphCache2();
  }
  InitDirectSound();
  AttachDebugger(EngineState().command_line);
  ShowScreenWindow();
  UpdateMenuState();

  GetMonitorAspectClass();
  // With wide-monitor detection on, full screen takes its class and size from the settings;
  // otherwise it has class 0 and the client size.
  if (GetDetectWideMonitorSetting()) {
    SetFullScreenWideClass(GetFullScWide5Setting());
    SetFullScreenWidth(GetRegWidth3Setting());
    SetFullScreenHeight(GetRegHeight3Setting());
  } else {
    SetFullScreenWideClass(0);
    SetFullScreenWidth(w);
    SetFullScreenHeight(h);
  }
  SetScreenSize(w, h, Development());
  ApplyWindowedRect();
  SetFullScreenFormat(GetFullScFreq(), GetFullScBits());

  SetLeaveFullScreenCallback(ToWindowCallback);
  SetQuitCallback(QuitCallback);
  SetTopMostCallback(SetTopMost);
  SetToWindowCallback(ToWindowCallback);
  SetToFullScreenCallback(ToFullScreenCallback);
  DisableIme();
  if (GetEnvInt("UXAMENU", 0)) SetFullScreenHotKey(kF2);

  GetMainWindow()->Invalidate();
  // -1 changes nothing in the state but applies the value from ReadOptionValues to the window,
  // which did not exist when it was read.
  SetTopMost(-1);
  FitWindowToWorkArea();
  // Must be read before the screen saver is turned off, or ExitRestoreScreenSaver would put back
  // "off" for every user.
  EngineState().saved_screen_saver = IsScreenSaverOn() ? 1 : 0;
  SetScreenSaverOn(false);
  // No 100 ms trace timer: the close path keeps no trace for it to write.
}

// Reads the development file a second time, now that the editor command is known, then makes the
// page that the front buffer shows.
void FinishStartup() {
  TEngineState& s = EngineState();
  if (Development()) {
    TDevSecondReading r = SecondDevReading(DevFileLines(ReadDevFile()), s.editor_command);
    // Without a cache line, the folder from the first reading stays in force. With one, even an
    // empty folder replaces it, and the discard choice from the abnormal-end question is passed
    // again.
    if (r.has_cache_line) {
      s.disk_cache_folder = r.disk_cache_folder;
      SetDiskCacheFolder(s.disk_cache_folder, s.discard_cache != 0);
    }
    s.editor_command = r.editor_command;
  }
  SetImageCacheSizeFromFreeMemory();
  TPage* screen = CreatePage24(GetClientWidthSetting(), GetClientHeightSetting(), true);
  // The lines below use the page unchecked, so this branch relies on QuitProcess not returning.
  if (!screen) {
    ShowError("%s", Jp("画面ページを作成できませんでした"));
    QuitProcess(-1);
  }
  s.screen_page = screen->handle;
  ShowFrontBuffer(screen);
}

}  // namespace sorvin
