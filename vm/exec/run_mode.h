// The run mode: decided once at start-up; the function-not-found path forces development mode.
#pragma once

namespace sorvin {

enum TRunMode : int { kRunUndecided = -2, kRunDevelopment = 0, kRunProduct = 1 };

// Accepts -2, 0 and 2 (2 stores product); any other value is ignored.
void SetRunMode(int mode);
TRunMode GetRunMode();

}  // namespace sorvin
