// The interpreter loop: one tick runs every live thread until it yields, does the thread
// housekeeping, composes a due frame, pumps messages, serves menu requests, delivers input
// interrupts and sleeps 0 or 1 ms.
#pragma once

#include <cstdint>

namespace sorvin {

enum TVmState : int32_t {
  kVmRun = 0,
  kVmYield = 1,
  kVmLoadRestart = 2,
  kVmTurnOver = 4,
  kVmRunEnded = 5,
};

int32_t GetVmState();
void SetVmState(int32_t state);

// Runs ticks until one returns 2 (load a saved game) or 5 (the run ended).
int32_t RunInterpreter();
// One tick: 0 to go on, else 2 or 5.
int32_t RunTick();
// Runs the current thread until the VM state is no longer 0.
void ExecuteThread();

// 0 while anything is runnable, 1 when every thread waits at least 1 ms away or for ever.
int32_t GetSleepTime();

// The run is to end at the next message step (return to title).
void SetLeaveFlag();
// The next tick composes a frame whatever the pacing says (frame_wait).
void RequestFrame();
int32_t GetFrameCounter();
// Start of every run; AGGSKIP is read again on the next due frame.
void ResetTickState();

// Runs of untrusted code under test (fuzzing) bound the jumps taken: once `jumps` are spent,
// every further jump ends the thread's turn, so a loop cannot hold a tick for ever. Negative
// (the default) is no bound.
void SetJumpAllowanceForTesting(int64_t jumps);

// The signed 16-bit operand at the current frame's code position, which moves past it; 0 when
// it lies outside the code (text instructions).
int32_t ReadOperand16();

}  // namespace sorvin
