/*
 * Describes the two dialogs as ToolDialogSpec values and runs them with RunToolDialog, which
 * reports commands to a handler. The main dialog's handler passes them on to the model, while the
 * confirmation's handler just notes the last one and the result is read from the spec afterwards.
 */
#include "remover/dialog_windows.h"

#include "platform/text_encoding.h"
#include "remover/jp_format.h"

namespace sorvin {
namespace {

constexpr int32_t kOkId = 1, kCancelId = 2;
// The dialogs' 9-point face at 96 dots per inch, which their unit sizes are measured in.
constexpr float kDialogFontPixels = 12.0f;

ToolDialogButton ButtonAt(int32_t id, std::string label, const TPixelRect& r) {
  return {id, std::move(label), r.x, r.y, r.w, r.h};
}

}  // namespace

ToolDialogSpec MainDialogSpec(const TMainDialog& dialog) {
  ToolDialogSpec spec;
  spec.title = dialog.title();
  spec.width = kMainDialogWidth;
  spec.height = kMainDialogHeight;
  spec.font_pixels = kDialogFontPixels;
  // A dialog without a picture, or with a page marked is8, leaves spec.picture at its default.
  if (const TPage* p = dialog.picture(); p && !p->is8) {
    spec.picture = {p->bits, p->width, p->height, p->stride, dialog.picture_x(), dialog.picture_y()};
  }
  for (const auto& b : dialog.buttons()) {
    if (b.action != kActionRemoved) spec.buttons.push_back(ButtonAt(b.id, b.label, b.rect));
  }
  return spec;
}

bool ShowMainDialog(TMainDialog& dialog) {
  // The spec is built once, before the dialog runs, so a button the model removes later is still
  // in this list.
  ToolDialogSpec spec = MainDialogSpec(dialog);
  return RunToolDialog(spec, [&](int32_t command) {
    return command == kToolDialogClose ? dialog.Close() : dialog.Command(command);
  });
}

ToolDialogSpec ConfirmDialogSpec(const std::string& folder) {
  ToolDialogSpec spec;
  spec.title = Jp("アンインストールの確認");
  // Positions and sizes are written in dialog units and converted one rectangle at a time, so the
  // layout stays in step with the 9-point face.
  TPixelRect size = DialogUnitsToPixels(0, 0, 215, 89);
  spec.width = size.w;
  spec.height = size.h;
  spec.font_pixels = kDialogFontPixels;
  TPixelRect text = DialogUnitsToPixels(9, 10, 197, 45);
  spec.texts.push_back({FormatJp("フォルダ[%s]のファイルを削除します。\nよろしいですか？", folder), text.x,
                        text.y, text.w, text.h});
  TPixelRect check = DialogUnitsToPixels(5, 55, 95, 10);
  // The box starts unticked, so save files are included only when the user asks for it.
  spec.checks.push_back({Jp("セーブファイルも削除する"), check.x, check.y, false});
  spec.buttons.push_back(ButtonAt(kOkId, "OK", DialogUnitsToPixels(105, 70, 50, 14)));
  spec.buttons.push_back(ButtonAt(kCancelId, Jp("ｷｬﾝｾﾙ"), DialogUnitsToPixels(160, 70, 50, 14)));
  spec.default_button = kOkId;
  return spec;
}

std::optional<bool> ConfirmRemoval(const std::string& folder) {
  ToolDialogSpec spec = ConfirmDialogSpec(folder);
  // Starting from Cancel makes a dialog that ends without any command count as a refusal.
  int32_t answer = kCancelId;
  bool shown = RunToolDialog(spec, [&](int32_t command) {
    answer = command;
    return true;
  });
  if (!shown || answer != kOkId) return std::nullopt;
  // OK gives true or false for the box, and false is still consent to the removal. Callers must
  // test for nullopt before looking at the value.
  return spec.checks[0].checked;
}

}  // namespace sorvin
