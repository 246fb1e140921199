// Steps of start-up, the runs and the shutdown whose subsystems are not part of the engine yet.
// Each is one call at its place; the work that builds the subsystem fills the body in (or the
// caller calls the real function instead). None of them claims to have done anything.
#pragma once

#include <cstdint>
#include <string_view>

namespace sorvin::pending {

// Menu commands whose developer aids are not built yet: the compiler and editor launch, the
// message record.
void LaunchScriptCompiler();
void OpenEditorAtLine();
void CopyMessageRecord();

// External debugger link: "/DEBUG:N" of the command line.
void AttachDebugger(std::string_view command_line);

// Developer aids: the status strip under the game picture and the editor probe.
void CreateStatusStrip();

}  // namespace sorvin::pending
