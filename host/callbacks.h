// Hooks that lower layers call and that start-up fills in: leaving full screen before an error
// box, the pre-dialog step, the abort (quit) callback and the main window's title. Each is a
// no-op (or empty) until it is set.
#pragma once

#include <string>

namespace sorvin {

using VoidCallback = void (*)();

void SetLeaveFullScreenCallback(VoidCallback cb);
void RunLeaveFullScreenCallback();

void SetPreDialogCallback(VoidCallback cb);
void RunPreDialogCallback();

// Runs before the process ends through a fatal box's Cancel: writes what must survive the run.
void SetQuitCallback(VoidCallback cb);
void RunQuitCallback();

// Caption of every box (CP932): the source's text when one is set, else the main window's title.
void SetMainWindowTitleSource(std::string (*source)());
std::string GetBoxCaption();

}  // namespace sorvin
