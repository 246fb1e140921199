// A modal ImGui panel with a nested loop that keeps painting: drawn over the game picture in the
// screen window, or, before that window exists, in a small window of its own sized to the panel.
// Main thread only. Boxes and the small dialogs share it.
#pragma once

#include <functional>
#include <string>

namespace sorvin {

// Draws the panel as one ImGui window and returns true when it is done. `fill`: at the top-left
// of a window of its own (no title bar: the window's own shows the caption), else centred over
// the picture. The panel's size goes to *width and *height so its own window can fit it.
using ModalPanelDraw = std::function<bool(bool fill, float* width, float* height)>;

enum class ModalOutcome {
  kDone,      // the panel said it is done
  kClosed,    // its window was closed or destroyed first
  kNoScreen,  // no video: nothing was shown
};

// The caption is UTF-8.
ModalOutcome RunModalPanel(const std::string& caption_utf8, const ModalPanelDraw& draw);

// The ImGui window flags and position the panels use (call right before ImGui::Begin).
void PlaceModalPanel(bool fill);
int ModalPanelFlags(bool fill);

}  // namespace sorvin
