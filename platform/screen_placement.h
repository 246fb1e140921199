// Where the screen window sits on the desktop, and the desktop-wide switches start-up changes:
// the screen saver and the always-on-top band. Positions are of the window's client area.
#pragma once

#include <cstdint>

#include "platform/rect.h"

namespace sorvin {

// The union of every display's bounds; false when the video system cannot tell.
bool QueryVirtualDesktop(Rect* out);

// The open screen window (no-ops and false without one).
void MoveScreenWindow(int32_t x, int32_t y);
bool ScreenWindowPosition(int32_t* x, int32_t* y);
void ShowScreenWindow();
void SetScreenWindowTopMost(bool on);

bool IsScreenSaverOn();
void SetScreenSaverOn(bool on);

}  // namespace sorvin
