#include "app/engine_hosts.h"

#include "app/pending_steps.h"
#include "app/shutdown.h"
#include "debugger/engine_debugger.h"
#include "graphics/builtins/message_vm.h"
#include "graphics/pages/dirty_grid.h"
#include "graphics/screen/compositor.h"
#include "host/display_modes.h"
#include "host/input_host.h"
#include "host/main_window.h"
#include "host/menus.h"
#include "host/settings_options.h"
#include "host/settings_registry.h"
#include "platform/menu_bar.h"
#include "platform/process.h"
#include "sound/movie_start.h"
#include "sound/movie_window.h"
#include "sound/sound_channels.h"
#include "vm/dispatch/builtin_host.h"
#include "vm/dispatch/vm_host.h"

namespace sorvin {
namespace {

class EngineVmHost : public VmHost {
 public:
  bool PaceFrame(bool force) override { return sorvin::PaceFrame(force) != 0; }
  void ComposeFrame() override { sorvin::ComposeFrame(); }
  void UpdateMenuBarReveal() override {
    // An open popup keeps the bar, wherever the cursor goes inside it.
    int32_t x = 0, y = 0;
    if (!IsFullScreen() || IsScreenMenuOpen() || !GetInputHost().CursorClientPos(&x, &y)) return;
    sorvin::UpdateMenuBarReveal(x, y);
  }
  int32_t GetUpdateLockCount() override { return sorvin::GetUpdateLockCount(); }
  void PumpMessages() override {
    // A termination signal ends the program as a close answered Yes; the quit message it posts
    // is met by the pump below.
    if (TerminationRequested() && !ending_) {
      ending_ = true;
      EndWithoutAsking();
    }
    // A new movie picture asks for its paint before the pump, so it is shown in this tick.
    StepMovie();
    sorvin::PumpMessages();
  }
  void WriteRegInt(std::string_view name, int32_t value) override { WriteEngineRegInt(name, value); }
  bool DebuggerAttached() override { return sorvin::DebuggerAttached(); }
  void CheckDebuggerBreak(int32_t line) override { sorvin::CheckDebuggerBreak(line); }
  void ExecuteText(std::string_view text) override { RunTextInstruction(text); }
  void ExecuteMessage() override { RunMessageInstruction(); }
  void ExecuteCtrl(std::string_view code) override { RunControlInstruction(code); }

 private:
  bool ending_ = false;
};

class EngineBuiltinHost : public BuiltinHost {
 public:
  void UpdateMenuState() override { sorvin::UpdateMenuState(); }
  bool IsFullScreen() override { return sorvin::IsFullScreen() != 0; }
  void SetFullScreen(bool on) override { sorvin::SetFullScreen(on ? 1 : 0); }
  void KeepSoundOnNextReset() override { sorvin::KeepSoundOnNextReset(); }
  void SetNextStartScript(std::string_view name) override { sorvin::SetNextStartScript(name); }
  void CloseMovie() override { sorvin::CloseMovie(); }
  void EndProgram() override { EndProgramFromScript(); }
};

}  // namespace

void InstallEngineHosts() {
  static EngineVmHost vm_host;
  static EngineBuiltinHost builtin_host;
  SetVmHost(&vm_host);
  SetBuiltinHost(&builtin_host);
  SetMovieFocusRule(SetKeepFullScreenOnFocusLoss);
}

}  // namespace sorvin
