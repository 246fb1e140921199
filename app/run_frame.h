// The start of every run and the final release, built from the steps whose subsystems exist;
// the read marks, the system file, sound channels, the message engine and the save snapshot
// are single calls into app/pending_steps.h until their work lands.
#pragma once

namespace sorvin {

// Resets everything of one run and leaves a fresh main thread (id 0) current.
void PrepareExecSteps();
// Writes the persistent state and releases all script state. Safe to run twice.
void ExecOutSteps();

}  // namespace sorvin
