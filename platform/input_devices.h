// The pointer and keyboard services of the screen window. Positions are window client pixels:
// the game picture below the menu bar. Without a screen window each call does nothing (or
// answers false / 0).
#pragma once

#include <cstdint>

namespace sorvin {

bool QueryCursorClientPos(int32_t* x, int32_t* y);
void WarpCursorToClient(int32_t x, int32_t y);
void SetMouseCapture(bool on);
// Confines the pointer to a client rectangle; w or h <= 0 releases the confinement.
void ClipCursorToClient(int32_t x, int32_t y, int32_t w, int32_t h);
// The engine's choice is kept even without a screen window, so that the ImGui layer can leave
// a hidden cursor hidden.
void ShowSystemCursor(bool show);
bool IsSystemCursorHidden();
// The keyboard's Caps Lock state when asked.
bool QueryCapsLockToggle();
// -32768 while the virtual key (mouse buttons 1, 2, 4 included) is down, else 0. Reflects only
// what the engine's window has seen while it had the focus.
int16_t QueryAsyncKeyState(uint32_t vk);

}  // namespace sorvin
