#include "app/pending_steps.h"

#include "sound/movie_window.h"
#include "sound/sound_channels.h"
#include "sound/sound_device.h"

namespace sorvin::pending {

void SelectMenuResource(std::string_view) {}
void TrimMenu() {}
void UpdateMenuState() {}
// No menu exists yet to carry the mark.
void CheckMenuItem(int32_t, bool) {}

// Windowed until display modes exist: nothing can be full screen.
int32_t IsMenuBarRevealActive() { return 0; }
void SetMenuBarRevealActive(int32_t) {}
void SetFullScreen(int32_t) {}
void SwitchScreenMode(int32_t) {}
void SetKeepFullScreenOnFocusLoss(int32_t) {}
void SetFullScreenWideClass(int32_t) {}
void SetFullScreenSize(int32_t, int32_t) {}
void SetScreenSize(int32_t, int32_t, bool) {}
void SetFullScreenFormat(int32_t, int32_t) {}
void SetFullScreenHotKeyF2() {}
void SetTopMostCallback(int32_t (*)(int32_t)) {}
void DisableIme() {}
void FitWindowToWorkArea() {}

void InitDirectSound() { sorvin::InitDirectSound(); }
void ResetSoundChannels() { sorvin::ResetSoundChannels(); }
void CloseMovie() { sorvin::CloseMovie(); }
void KeepSoundOnNextReset() { sorvin::KeepSoundOnNextReset(); }

void AttachDebugger(std::string_view) {}

void CreateStatusStrip() {}

void LoadReadMarks() {}
void ReadSystemFile() {}
void ResetMessageState() {}
void ResetSaveSnapshot() {}
void SaveReadMarks() {}
void WriteSystemFile() {}
void ReleaseSaveSnapshot() {}

void LoadSaveFile() {}
void RestartSavedSound() {}
int32_t GetSavedWindowFlag() { return 0; }

void PostMenuRequest(int32_t) {}
// Without menu requests none can be in progress.
bool MenuRequestInProgress() { return false; }

}  // namespace sorvin::pending
