// Hiding the pointer over the game (the scripts draw their own).
#pragma once

#include <cstdint>

namespace sorvin {

// Nothing when already hidden.
void HideCursor();
// Shows the pointer again; nothing when it is not hidden.
void RestoreCursor();
int32_t IsCursorShown();

}  // namespace sorvin
