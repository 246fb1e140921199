/*
 * Holds the dialog's state and turns button ids into actions. Init has to run first, since it
 * fills the slots that Command searches; Command then calls out through actions_, and a cancel, a
 * removal that returned 0 or a close request leads to End. Both Command and Close answer with the
 * ended flag.
 */
#include "remover/main_dialog.h"

#include "graphics/image/image_decoders.h"
#include "graphics/pages/page_store.h"
#include "platform/text_encoding.h"
#include "remover/install_keys.h"

namespace sorvin {

TMainDialog::~TMainDialog() { End(); }

void TMainDialog::Init() {
  busy_ = 0;
  ended_ = false;
  title_ = GetRemovalTitle();
  // Slots from the bottom: ids 1000, 1001, 1002 at 160, 145 and 130 dialog units down.
  constexpr int32_t kIds[3] = {1000, 1001, 1002};
  constexpr int32_t kTops[3] = {160, 145, 130};
  // Fractions are dropped in the conversion: the bottom slot at 155, 160 with 75 x 14 units
  // becomes x 232, y 260, 112 x 22 pixels.
  for (int i = 0; i < 3; ++i)
    buttons_[i] = {kIds[i], kActionRemoved, "", DialogUnitsToPixels(155, kTops[i], 75, 14)};
  buttons_[0].action = kActionCancel;
  buttons_[0].label = Jp("中止");
  // Without a readme the uninstall button moves down into slot 1, and slot 2 keeps kActionRemoved,
  // so Command passes over its id.
  size_t next = 1;
  std::string readme = GetInstallReadmeButton();
  if (!readme.empty() && !readme.starts_with("-")) {
    buttons_[1].action = kActionReadme;
    buttons_[1].label = readme;
    next = 2;
  }
  buttons_[next].action = kActionUninstall;
  buttons_[next].label = Jp("アンインストール");
  picture_ = DecodeQvt("insttscr.qvt");
  if (picture_) {
    // Centred in the square of the client height at the left; a taller picture is cut at the top.
    picture_x_ = (kMainDialogHeight - picture_->width) / 2;
    picture_y_ = (kMainDialogHeight - picture_->height) / 2;
  }
}

bool TMainDialog::Command(int32_t id) {
  // A command that arrives while an action is still running finds busy_ raised and does nothing.
  if (busy_ || ended_) return ended_;
  ++busy_;
  for (const auto& b : buttons_) {
    if (b.id != id || b.action == kActionRemoved) continue;
    if (b.action == kActionCancel) End();
    if (b.action == kActionUninstall && actions_.run_removal() == 0) End();
    if (b.action == kActionReadme) actions_.open_readme(GetInstallReadmeButtonFile());
    break;
  }
  --busy_;
  return ended_;
}

bool TMainDialog::Close() {
  if (!busy_) End();
  return ended_;
}

void TMainDialog::End() {
  // Clearing the pointer lets the destructor call End again without freeing the page twice.
  if (picture_) FreePage(picture_, true);
  picture_ = nullptr;
  ended_ = true;
}

}  // namespace sorvin
