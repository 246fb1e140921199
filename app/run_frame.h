// The start of every run and the final release of the script state.
#pragma once

#include <cstdint>

namespace sorvin {

// Resets everything of one run and leaves a fresh main thread (id 0) current.
void PrepareExecSteps();
// Writes the persistent state and releases all script state. Safe to run twice: only the first
// call writes, so a second never writes from released tables.
void ExecOutSteps();

// The load restart's step after PrepareExecSteps: the saved game into the fresh run, with the
// sound volumes it kept.
void LoadSavedGame();
// After the load: the saved music and looping effects start again.
void RestartSavedGameSound();
int32_t SavedWindowFlag();

}  // namespace sorvin
