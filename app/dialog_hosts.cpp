/*
 * Connects the settings dialogs to the program by filling a table of functions, handing it over
 * and then installing the dialogs. The lambdas capture nothing and call EngineState() each time
 * they run, so they see values that were changed after this set-up.
 */
#include "app/dialog_hosts.h"

#include "app/engine_state.h"
#include "app/shutdown.h"
#include "dialogs/dialog_links.h"
#include "dialogs/settings_dialogs.h"
#include "host/display_modes.h"
#include "host/menu_commands.h"

namespace sorvin {

void InstallDialogHosts() {
  TDialogLinks l;
  l.is_full_screen = IsFullScreen;
  l.switch_screen_mode = SwitchScreenMode;
  l.get_top_most = [] { return EngineState().topmost; };
  l.set_top_most = [](int32_t on) { SetTopMost(on); };
  l.set_full_screen_wide_class = SetFullScreenWideClass;
  // One link serves two setters, so a dialog changes width and height in a single call.
  l.set_full_screen_size = [](int32_t w, int32_t h) {
    SetFullScreenWidth(w);
    SetFullScreenHeight(h);
  };
  l.set_screen_size = SetScreenSize;
  l.set_full_screen_format = SetFullScreenFormat;
  l.fit_window_to_work_area = FitWindowToWorkArea;
  l.get_watch_list = [] { return EngineState().watch_list; };
  l.set_watch_list = [](std::string_view t) { EngineState().watch_list = t; };
  l.get_editor = [] { return EngineState().editor_command; };
  l.set_editor = [](std::string_view t) { EngineState().editor_command = t; };
  SetDialogLinks(l);
  InstallSettingsDialogs();
}

}  // namespace sorvin
