// The engine's answers to what the script VM asks of the rest of the program: the interpreter's
// host (frames, pumping, input, settings) and the dispatcher's host (input mask, cursor, screen
// mode, run control). Installed once by start-up.
#pragma once

namespace sorvin {

void InstallEngineHosts();

}  // namespace sorvin
