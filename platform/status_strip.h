// The development status strip: one line of text under the game picture (the window keeps room
// for it), drawn as an ImGui window in the screen window's frame. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace sorvin {

// Makes the strip exist from now on (development mode only), showing `text`.
void CreateStatusStripWindow(std::string_view text_cp932);
bool HasStatusStrip();
// Replaces the strip's text; the window is painted again when it changed. Ignored without a strip.
void SetStatusStripText(std::string_view text_cp932);
// The text shown (CP932), "" without a strip.
const std::string& GetStatusStripText();

// Platform-internal: called inside the screen window's ImGui frame.
void DrawStatusStrip();

// Test aid: no strip.
void ResetStatusStripForTesting();

}  // namespace sorvin
