#include "app/startup.h"

#include "app/engine_builtins.h"
#include "app/engine_hosts.h"
#include "app/engine_state.h"
#include "app/main_loop.h"
#include "app/run_frame.h"
#include "app/shutdown.h"
#include "host/input_host.h"
#include "platform/files.h"
#include "platform/imgui_boxes.h"
#include "platform/process.h"
#include "platform/window_queue.h"
#include "vm/host_links.h"
#include "vm/script_object.h"

namespace sorvin {

int RunEngine(const TEngineOptions& options) {
  if (options.screen_boxes) InstallScreenBoxes();
  const std::string program_folder =
      options.game_folder.empty() ? CurrentHostFolder() : AbsoluteHostPath(options.game_folder);
  EngineState().command_line = options.command_line;

  StartProcess();                    // exit handlers, signals, random seed
  FindSettingsFile(program_folder);  // run mode and "sorvin.env", with the one retry
  ReadDevelopmentFolders();          // env file; development save and cache folders
  HoldSingleInstance();
  CheckAbnormalEnd();
  RegisterDataSetsWithWaitDialog();
  PrepareWindowClass();
  ReadOptionValues();
  CreateMainWindow();
  SetUpScreenAndCallbacks();
  FinishStartup();  // dev file again, user options, image cache, screen page

  RegisterEngineBuiltins();
  InstallVmHostLinks();
  InstallEngineHosts();

  if (RunInitPass(EngineMainLoopSteps())) RunMainLoop(EngineMainLoopSteps());

  ExecOutSteps();
  FreeAllScriptObjects();
  SaveWindowState();
  DoKatazuke();
  PostQuitMessage(0);
  return 0;
}

}  // namespace sorvin
