// The drawing seam of the load/save slot dialog: the dialog's model (above the platform) gives
// what to show each frame and takes what the player did; the platform draws it with ImGui in a
// modal panel. Every text is CP932. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sorvin {

struct LoadSaveRow {
  std::string number, chapter, comment, date, mark;
};

struct LoadSaveView {
  std::string caption, prompt, ok_label, cancel_label;
  std::vector<std::string> columns;  // the five column headings
  std::vector<std::string> tabs;
  int tab = 0;
  std::vector<LoadSaveRow> rows;
  int selected = -1;  // -1: none
  bool ok_enabled = false;
  std::string chapter, comment, date;  // the selected row's details
  // The selected slot's thumbnail, B, G, R bytes, shown 1:1; a new version uploads it again.
  const std::string* preview = nullptr;
  int32_t preview_width = 0, preview_height = 0;
  uint32_t preview_version = 0;
};

// One frame's gestures. Keys: Up and Down move the selection, Page Up and Page Down the tab,
// Enter is OK and Esc Cancel; a double click on a row is OK, a right click anywhere Cancel.
struct LoadSaveInput {
  int tab = -1;     // a tab clicked
  int select = -1;  // a row clicked
  int move = 0;     // rows to move the selection by
  int tab_step = 0;
  bool ok = false, cancel = false;
};

class LoadSavePanelModel {
 public:
  virtual ~LoadSavePanelModel() = default;
  virtual const LoadSaveView& View() = 0;
  // True when the dialog is over.
  virtual bool Apply(const LoadSaveInput& input) = 0;
};

// Runs the dialog modally over the game picture until the model says it is over. Without video
// (and under SDL's dummy driver, where nobody can answer) nothing is shown and the answer is
// Cancel, given to the model.
void RunLoadSavePanel(LoadSavePanelModel& model);

// Draws `frames` frames into a hidden window on the software renderer and reads the last back
// as RGBA rows (tests). The model gets each frame's input. False without video.
bool DrawLoadSavePanelOffscreen(LoadSavePanelModel& model, int frames, std::vector<uint8_t>* rgba,
                                int32_t* width, int32_t* height);

}  // namespace sorvin
