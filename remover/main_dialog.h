// The main dialog as a model: its title, the title picture and its place, the three button
// slots (from the bottom: 中止, the readme button when INSTREADME names one, アンインストール)
// and the busy counter that makes commands and closing wait while a removal runs. The window
// that shows it (main_dialog_window) and the tests drive the same model.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "graphics/pages/page.h"

namespace sorvin {

enum TMainDialogAction : int32_t {
  kActionRemoved = 0,
  kActionCancel = 3,
  kActionUninstall = 4,
  kActionReadme = 5
};

struct TPixelRect {
  int32_t x, y, w, h;
  bool operator==(const TPixelRect&) const = default;
};

struct TMainDialogButton {
  int32_t id = 0;
  int32_t action = kActionRemoved;
  std::string label;  // CP932
  TPixelRect rect{};
};

// The client area: the dialog's 234 x 179 units at the unit size of its 9-point face.
constexpr int32_t kMainDialogWidth = 351;
constexpr int32_t kMainDialogHeight = 291;
// Dialog units to pixels (a unit is a quarter of the face's mean width, an eighth of its height).
constexpr TPixelRect DialogUnitsToPixels(int32_t x, int32_t y, int32_t w, int32_t h) {
  return {x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8};
}

class TMainDialog {
 public:
  struct Actions {
    std::function<int32_t()> run_removal;  // 0: the dialog ends
    std::function<void(const std::string&)> open_readme;
  };
  explicit TMainDialog(Actions actions) : actions_(std::move(actions)) {}
  ~TMainDialog();
  TMainDialog(const TMainDialog&) = delete;
  TMainDialog& operator=(const TMainDialog&) = delete;

  // The dialog's start: title, buttons from the env keys, the picture "insttscr.qvt".
  void Init();
  // A button's command (the control id). Ignored while busy. True when the dialog has ended.
  bool Command(int32_t id);
  // A close request from the window; ignored while busy.
  bool Close();

  bool ended() const { return ended_; }
  int32_t busy() const { return busy_; }
  const std::string& title() const { return title_; }
  const std::array<TMainDialogButton, 3>& buttons() const { return buttons_; }
  // Null when the picture is missing or could not be decoded: the dialog shows without it.
  const TPage* picture() const { return picture_; }
  int32_t picture_x() const { return picture_x_; }
  int32_t picture_y() const { return picture_y_; }

 private:
  void End();

  Actions actions_;
  std::string title_;
  std::array<TMainDialogButton, 3> buttons_{};
  int32_t busy_ = 0;
  bool ended_ = false;
  TPage* picture_ = nullptr;
  int32_t picture_x_ = 0, picture_y_ = 0;
};

}  // namespace sorvin
