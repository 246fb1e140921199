// The engine program: start-up, the init pass, the main loop and the shutdown of sorvexec.
#pragma once

#include <string>

namespace sorvin {

struct TEngineOptions {
  // The folder that stands for the program's own folder: start-up looks for the settings file
  // there and makes it the current folder. Empty: the current folder.
  std::string game_folder;
  std::string command_line;  // for the debugger link ("/DEBUG:N")
  // False for the headless test mode, which installs its own box backend beforehand.
  bool screen_boxes = true;
};

// Returns 0 after the orderly end of the main loop; every other end leaves through the process
// exit (start-up failures, the quit message of a close, a fatal box answered Cancel).
int RunEngine(const TEngineOptions& options);

// The steps of the start-up sequence, in their order (startup_files.cpp, startup_window.cpp).
void StartProcess();
void FindSettingsFile(const std::string& game_folder);
void ReadDevelopmentFolders();
void CheckScreenSettings();
// Part of ReadDevelopmentFolders: graphics traces go to the debug log in development mode,
// else to standard error.
void PointGraphicsTracesAtDebugLog();
void HoldSingleInstance();
void CheckAbnormalEnd();
void RegisterDataSetsWithWaitDialog();
// The on-screen side of that wait dialog (left out in headless runs).
void InstallWaitNotice();
void PrepareWindowClass();
void ReadOptionValues();
void CreateMainWindow();
void SetUpScreenAndCallbacks();
void FinishStartup();

}  // namespace sorvin
