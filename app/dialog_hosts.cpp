#include "app/dialog_hosts.h"

#include "app/engine_state.h"
#include "app/pending_steps.h"
#include "app/shutdown.h"
#include "dialogs/dialog_links.h"
#include "dialogs/settings_dialogs.h"

namespace sorvin {

void InstallDialogHosts() {
  TDialogLinks l;
  l.is_full_screen = pending::IsMenuBarRevealActive;
  l.switch_screen_mode = pending::SwitchScreenMode;
  l.get_top_most = [] { return EngineState().topmost; };
  l.set_top_most = [](int32_t on) { SetTopMost(on); };
  l.set_full_screen_wide_class = pending::SetFullScreenWideClass;
  l.set_full_screen_size = pending::SetFullScreenSize;
  l.set_screen_size = pending::SetScreenSize;
  l.set_full_screen_format = pending::SetFullScreenFormat;
  l.fit_window_to_work_area = pending::FitWindowToWorkArea;
  l.get_watch_list = [] { return EngineState().watch_list; };
  l.set_watch_list = [](std::string_view t) { EngineState().watch_list = t; };
  l.get_editor = [] { return EngineState().editor_command; };
  l.set_editor = [](std::string_view t) { EngineState().editor_command = t; };
  SetDialogLinks(l);
  InstallSettingsDialogs();
}

}  // namespace sorvin
