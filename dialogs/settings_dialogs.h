// The settings dialogs as the menus, the built-ins and start-up open them. Each runs the pre-
// dialog step first, then the dialog modally over the main window, and returns when it is
// closed: 1 for OK, 2 for Cancel. OK stores what the dialog changed at once. Main thread only.
#pragma once

#include <cstdint>

namespace sorvin {

int32_t RunVoiceSetupDialog();
int32_t RunVolumeConfigDialog();
int32_t RunSpeedConfigDialog();
int32_t RunSelFontDialog();
int32_t RunConfigAllDialog();
// The about box; in development mode it edits the development settings too.
int32_t RunAboutDialog();
int32_t RunUserSupportDialog();
// After it closes the caller re-applies the always-on-top state, as after every screen change.
int32_t RunScreenOptionDialog();

// Start-up: the volume and speed built-ins open these dialogs from now on.
void InstallSettingsDialogs();

}  // namespace sorvin
