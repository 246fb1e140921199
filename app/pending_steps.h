// Steps of start-up, the runs and the shutdown whose subsystems are not part of the engine yet.
// Each is one call at its place; the work that builds the subsystem fills the body in (or the
// caller calls the real function instead). None of them claims to have done anything.
#pragma once

#include <cstdint>
#include <string_view>

namespace sorvin::pending {

// Menus and menu commands: the menu resource, trimming, check marks, the command hook's other
// commands (the close request is served by CloseRequestHook meanwhile). The trimming must not
// select the joystick: the input services do that once at start-up.
void SelectMenuResource(std::string_view resource_name);
void TrimMenu();
void UpdateMenuState();
void CheckMenuItem(int32_t id, bool checked);

// Display modes and full screen.
int32_t IsMenuBarRevealActive();
void SetMenuBarRevealActive(int32_t on);
void SetFullScreen(int32_t on);
void SwitchScreenMode(int32_t mode);
// While a movie plays, full screen survives a loss of focus.
void SetKeepFullScreenOnFocusLoss(int32_t on);
void SetFullScreenWideClass(int32_t cls);
void SetFullScreenSize(int32_t width, int32_t height);
void SetScreenSize(int32_t width, int32_t height, bool development);
void SetFullScreenFormat(int32_t frequency, int32_t bits);
void SetFullScreenHotKeyF2();
void SetTopMostCallback(int32_t (*callback)(int32_t on));
void DisableIme();
void FitWindowToWorkArea();

// Sound device, channels and movies.
void InitDirectSound();
void ResetSoundChannels();
void CloseMovie();
void KeepSoundOnNextReset();

// External debugger link: "/DEBUG:N" of the command line.
void AttachDebugger(std::string_view command_line);

// Developer aids: the status strip under the game picture and the editor probe.
void CreateStatusStrip();

// Run frame: read marks, the system file, the message engine, the save snapshot tables.
void LoadReadMarks();
void ReadSystemFile();
void ResetMessageState();
void ResetSaveSnapshot();
void SaveReadMarks();
void WriteSystemFile();
void ReleaseSaveSnapshot();

// Save files: loading a saved game into the fresh run, and what the load restores.
void LoadSaveFile();
void RestartSavedSound();
int32_t GetSavedWindowFlag();

// Menu requests handed to the scripts (request 95 is the close query), and whether one is
// being handled now (the input mask does not hold meanwhile).
void PostMenuRequest(int32_t code);
bool MenuRequestInProgress();

}  // namespace sorvin::pending
