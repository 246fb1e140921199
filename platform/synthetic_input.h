// Input as the window system delivers it, for end-to-end tests that drive the running program
// from another thread: each call queues one SDL event, which the screen window's next pump turns
// into its message like a real one. Safe from any thread once the screen window is open. False
// when SDL refused the event or the key has no physical key.
#pragma once

#include <cstdint>

namespace sorvin {

bool PushSyntheticKey(uint32_t vk, bool down);
// Positions are window client pixels (below the menu bar).
bool PushSyntheticMouseMove(int32_t x, int32_t y);
// button: 0 left, 1 right, 2 middle; a single click, never part of a double click.
bool PushSyntheticMouseButton(int button, bool down, int32_t x, int32_t y);

}  // namespace sorvin
