// The helpers of every orderly end: the state written between runs, the tidy-up that leaves full
// screen and the quit callback of a fatal box.
#pragma once

#include <cstdint>

#include "host/main_window.h"

namespace sorvin {

// AbnormalTerminateFlg 0, WinStat, the options, and the window position while windowed.
void SaveWindowState();
// Leaves full screen and drops the front buffer, keeping the remembered screen mode for a later
// SaveWindowState.
void DoKatazuke();
// ExecOut, the script objects, DoKatazuke: what every orderly end releases before quitting.
void ReleaseForExit();
// The abort callback of a fatal box answered Cancel (the box then ends the process with -1).
void QuitCallback();

// The close request answered Yes without asking: a termination signal.
void EndWithoutAsking();
// The end of the built-in system_end, and of the main loop, before the process exits with 0.
void EndProgramFromScript();

// Always-on-top: on = -1 re-applies the current value; returns the previous value.
int32_t SetTopMost(int32_t on);
// Back to the window before an error box, and the screen-mode hook's switches (the scripts
// decide under IGNORESCREENMODE).
void ToWindowCallback();
void ToFullScreenCallback();

// Exit handler: the screen saver back as it was at start-up.
void ExitRestoreScreenSaver();

// The running flags: AbnormalTerminateFlg "1" and WinStat "0", each on disk at once.
void WriteRunningFlags();
// Exit handler from the abnormal-end check on: a start that ends before the run clears the flag,
// so the next start does not take it for a crash of this one.
void ClearRunningFlagIfStartFails();

}  // namespace sorvin
