// The on-screen box backend: an ImGui box drawn in the screen window (or, before that window
// exists, in a small window of its own) with a nested loop that keeps painting. Boxes asked for
// on other threads are shown by the main thread while the asking thread waits. Under SDL's dummy
// video driver the backend that was current at installation answers instead (standard error).
#pragma once

#include "platform/boxes.h"

namespace sorvin {

// Installs the on-screen backend for the rest of the run (start-up calls this once).
void InstallScreenBoxes();

// The UTF-8 button labels for a set of buttons, in display order, with their answers.
struct BoxButtonLabel {
  const char* label;
  BoxAnswer answer;
};
int BoxButtonLabels(BoxButtons buttons, BoxButtonLabel out[2]);

}  // namespace sorvin
