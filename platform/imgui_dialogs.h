// The small on-screen dialogs of the engine drawn with ImGui: the text-entry dialog and the
// wait notice shown while start-up indexes the data sets. Under SDL's dummy video driver the
// text entry keeps the backend that was current (standard error) and the notice shows nothing.
#pragma once

#include <string>

namespace sorvin {

// Installs the on-screen text-entry backend for the rest of the run (start-up calls this once).
void InstallScreenTextEntry();

// A notice in a small window of its own, drawn once and left on the screen until hidden: the
// program goes on working meanwhile. Texts are CP932. False when no window came into being.
bool ShowWaitNotice(const std::string& caption, const std::string& text);
void HideWaitNotice();

}  // namespace sorvin
