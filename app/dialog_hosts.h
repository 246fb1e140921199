// Start-up: the settings dialogs reach the screen-mode steps, the always-on-top state and the
// developer texts of the program through their links.
#pragma once

namespace sorvin {

void InstallDialogHosts();

}  // namespace sorvin
