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

// Developer aids: the status strip under the game picture and the editor probe.
void CreateStatusStrip();

// Menu requests handed to the scripts (request 95 is the close query), and whether one is
// being handled now (the input mask does not hold meanwhile).
void PostMenuRequest(int32_t code);
bool MenuRequestInProgress();
// Whether the scripts can take request `code` now, the code being handled (0: none), and
// whether saving is enabled.
bool AcceptMenuRequest(int32_t code);
int32_t GetMenuRequestInProgress();
bool IsSaveEnabled();

}  // namespace sorvin::pending
