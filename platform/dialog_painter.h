// The settings dialogs' drawing seam: a dialog describes its controls, frame by frame, to a
// painter, and the platform draws them with ImGui in a modal panel over the game picture. No
// ImGui name leaves platform/. Every text is CP932. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sorvin {

// An RGBA picture shown 1:1 (the font sample). A new `version` uploads it again.
struct TDialogImage {
  const uint8_t* rgba = nullptr;
  int32_t width = 0, height = 0;
  uint32_t version = 0;
};

class DialogPainter {
 public:
  virtual ~DialogPainter() = default;
  virtual void Text(std::string_view text) = 0;
  virtual void CentredText(std::string_view text) = 0;
  // True when the user changed the box this frame.
  virtual bool Check(std::string_view label, bool* on) = 0;
  // True when the user clicked it.
  virtual bool Radio(std::string_view label, bool active) = 0;
  // A slider of min..max between two side labels; true while the user moves it.
  virtual bool Slider(std::string_view label, int32_t* value, int32_t min, int32_t max, std::string_view left,
                      std::string_view right) = 0;
  // A drop-down list; true when the user picked an entry (*selected may be -1: none).
  virtual bool Combo(std::string_view label, std::span<const std::string> items, int32_t* selected) = 0;
  virtual bool Button(std::string_view label) = 0;
  // A centred, blue, underlined link; true when clicked.
  virtual bool Link(std::string_view text) = 0;
  // A one-line edit of at most max_bytes CP932 bytes (cut at a character boundary).
  virtual bool Edit(std::string_view label, std::string* text, size_t max_bytes) = 0;
  virtual void Image(const TDialogImage& image) = 0;
  virtual void SameLine() = 0;
  virtual void Separator() = 0;
  // Side-by-side columns; NextColumn moves to the next one.
  virtual void BeginColumns(int count) = 0;
  virtual void NextColumn() = 0;
  virtual void EndColumns() = 0;
  // A tab bar: Tab returns true for the tab whose page is shown (then call EndTab). `select`
  // brings the tab to the front in this frame.
  virtual void BeginTabs() = 0;
  virtual bool Tab(std::string_view label, bool select) = 0;
  virtual void EndTab() = 0;
  virtual void EndTabs() = 0;
};

enum class TDialogVerdict { kOpen, kOk, kCancel };
// One frame of a dialog; kOpen keeps it open.
using DialogFrame = std::function<TDialogVerdict(DialogPainter&)>;

// Runs the dialog modally, centred over the main window, until the frame says OK or Cancel. A
// right click inside the dialog, Esc and closing the window count as Cancel; without video (and
// under SDL's dummy driver, where nobody can answer) the dialog is not shown and the answer is
// Cancel.
TDialogVerdict RunPainterDialog(std::string_view caption, const DialogFrame& frame);

// Draws `frames` frames of the dialog into a hidden window on the software renderer and reads
// the last one back as RGBA rows (tests and the look-by-eye tool). False without video.
bool DrawPainterDialogOffscreen(std::string_view caption, const DialogFrame& frame, int frames,
                                std::vector<uint8_t>* rgba, int32_t* width, int32_t* height);

}  // namespace sorvin
