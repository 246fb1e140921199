#include "app/startup.h"

#include "app/engine_builtins.h"
#include "app/engine_hosts.h"
#include "app/engine_state.h"
#include "app/main_loop.h"
#include "app/shutdown.h"
#include "platform/file_chooser.h"
#include "platform/files.h"
#include "platform/imgui_boxes.h"
#include "platform/imgui_dialogs.h"

namespace sorvin {

int RunEngine(const TEngineOptions& options) {
  if (options.screen_boxes) {
    InstallScreenBoxes();
    InstallScreenTextEntry();
    InstallScreenFileChooser();
    InstallWaitNotice();
  }
  const std::string game_folder = options.game_folder.empty() ? "" : AbsoluteHostPath(options.game_folder);
  EngineState().command_line = options.command_line;

  StartProcess();                 // exit handlers, signals, random seed
  FindSettingsFile(game_folder);  // run mode and "sorvin.env", with the one retry
  ReadDevelopmentFolders();       // env file; development save and cache folders
  CheckScreenSettings();
  HoldSingleInstance();
  CheckAbnormalEnd();
  RegisterDataSetsWithWaitDialog();
  // Every built-in family, from the one list; the VM services come before the window class
  // step's input services.
  RegisterEngineBuiltins();
  PrepareWindowClass();
  ReadOptionValues();
  CreateMainWindow();
  SetUpScreenAndCallbacks();
  FinishStartup();  // dev file again, image cache, screen page

  InstallEngineHosts();
  EngineState().run_started = true;

  if (RunInitPass(EngineMainLoopSteps())) RunMainLoop(EngineMainLoopSteps());

  // The main loop's end is the same orderly end as the scripts' own.
  EndProgramFromScript();
  return 0;
}

}  // namespace sorvin
