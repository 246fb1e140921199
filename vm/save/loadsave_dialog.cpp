/*
 * Runs the slot picker as a model that the panel draws and feeds with input. RunLoadSaveDialog
 * restores the stored page, hands the dialog to the panel, then stores the page and returns the
 * result. Apply turns each input into a page change, a selection or an end; ShowPage refills the
 * rows through the slot reader and drops the selection. SelectRow sets the result and the OK state
 * together, so OK is enabled only while a usable slot is selected.
 */
#include "vm/save/loadsave_dialog.h"

#include <cstdio>

#include "host/settings_registry.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "vm/save/save_state.h"

namespace sorvin {
namespace {

constexpr int32_t kAutoPage = 1101;
constexpr int32_t kRows = 10;

// Chapter and comment: a title holds both, split at the first "∵".
void SplitTitle(const std::string& title, std::string& chapter, std::string& comment) {
  // Steps by whole characters, so the second byte of one character and the first of the next are
  // not taken for the separator.
  for (size_t i = 0; i < title.size(); i += sjis::CharLength(title, i)) {
    if (title.compare(i, 2, "\x81\xe6") == 0) {
      chapter = title.substr(0, i);
      comment = title.substr(i + 2);
      return;
    }
  }
  // A title without the separator is all comment.
  chapter.clear();
  comment = title;
}

std::string Format(const char* format, int32_t n) {
  char text[32];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

}  // namespace

// Accepts only the first slot of a page: 301 stays, while 350 and 1201 give 101.
int32_t ValidPageBase(int32_t stored) {
  return stored >= 101 && stored <= kAutoPage && stored % 100 == 1 ? stored : 101;
}

TSlotReader SaveFileSlotReader() {
  TSlotReader r;
  r.title = [](int32_t slot) { return ReadSaveTitle(SaveSlotPath(slot)); };
  r.date = [](int32_t slot) { return ReadSaveDate(SaveSlotPath(slot)); };
  r.thumbnail = [](int32_t slot, int32_t& w, int32_t& h, std::string& bgr) {
    return ReadSaveThumbnail(SaveSlotPath(slot), w, h, bgr);
  };
  return r;
}

LoadSaveDialog::LoadSaveDialog(bool load, int32_t last_slot, int32_t stored_base, TSlotReader reader)
    : load_(load), last_slot_(last_slot), reader_(std::move(reader)) {
  view_.caption = load ? Jp("データのロード") : Jp("データのセーブ");
  view_.prompt = load ? Jp("ロードするデータを選択してください") : Jp("セーブする場所を選択してください");
  view_.ok_label = load ? Jp("ロード") : Jp("セーブ");
  view_.cancel_label = Jp("キャンセル");
  view_.columns = {"No", Jp("章題"), Jp("コメント"), Jp("日時"), "NEW"};
  for (int t = 1; t <= 10; ++t) view_.tabs.push_back(Format("Page %d", t));
  // The extra tab must agree with TabCount, which limits what Apply can reach.
  if (load) view_.tabs.push_back("Auto / Quick");
  int32_t base = ValidPageBase(stored_base);
  // Nothing can be saved into the last-played slot or the ring by hand.
  if (!load && base == kAutoPage) base = 101;
  ShowPage(base);
}

// Numbered pages count up from the base: base 201, row 3 is slot 204. On the automatic page row 0
// is 10001, row 1 is a gap, and rows 2 to 9 are 10003 to 10010.
int32_t LoadSaveDialog::SlotOfRow(int row) const {
  if (row < 0 || row >= kRows) return -1;
  if (base_ != kAutoPage) return base_ + row;
  if (row == 0) return 10001;
  return row == 1 ? -1 : 10001 + row;
}

void LoadSaveDialog::ShowPage(int32_t base) {
  base_ = base;
  view_.tab = (base - 101) / 100;
  view_.rows.assign(kRows, LoadSaveRow{});
  for (int i = 0; i < kRows; ++i) {
    LoadSaveRow& row = view_.rows[i];
    const int32_t slot = SlotOfRow(i);
    if (slot < 0) continue;
    SplitTitle(reader_.title(slot), row.chapter, row.comment);
    row.date = reader_.date(slot);
    if (base != kAutoPage) {
      // Shows a running number from 1 to 100 instead of the slot: base 201 starts at 20 + 0 - 9 =
      // 11.
      row.number = Format("%3d", base / 10 + i - 9);
      if (slot == last_slot_) row.mark = "NEW";
    } else if (i == 0) {
      row.number = "Auto";
      row.mark = "NEW";
    } else {
      row.number = Format("Q %02d", i - 1);
      if (i == 2 && !row.date.empty()) row.mark = "NEW";
    }
  }
  // Clears the selection and result, which belonged to the page shown before.
  SelectRow(-1);
}

void LoadSaveDialog::SelectRow(int row) {
  if (row < -1 || row >= kRows) return;
  view_.selected = row;
  view_.chapter = view_.comment = view_.date = "";
  view_.preview = nullptr;
  view_.preview_width = view_.preview_height = 0;
  // The preview buffer is reused, so its address cannot show a change; the version does.
  ++view_.preview_version;
  preview_.clear();
  // Reset ahead of the early returns, so a blank row leaves no earlier slot as the result.
  result_ = -1;
  const int32_t slot = SlotOfRow(row);
  view_.ok_enabled = false;
  if (slot < 0) return;
  const LoadSaveRow& r = view_.rows[row];
  view_.chapter = r.chapter;
  view_.comment = r.comment;
  view_.date = r.date;
  // A slot without a date holds nothing to load, but it is a valid target for saving.
  if (load_ && r.date.empty()) return;
  view_.ok_enabled = true;
  result_ = slot;
  int32_t w = 0, h = 0;
  if (reader_.thumbnail && reader_.thumbnail(slot, w, h, preview_)) {
    // The view points into this object, so the picture lasts only until the next SelectRow.
    view_.preview = &preview_;
    view_.preview_width = w;
    view_.preview_height = h;
  }
}

bool LoadSaveDialog::Apply(const LoadSaveInput& in) {
  if (done_) return true;
  if (in.cancel) {
    result_ = -1;
    return done_ = true;
  }
  // An absolute tab wins over a step. A target outside the tabs is ignored, with no wrap-around.
  int tab = in.tab >= 0 ? in.tab : view_.tab + in.tab_step;
  if (tab != view_.tab && tab >= 0 && tab < TabCount()) ShowPage(tab * 100 + 101);
  if (in.select >= 0 && in.select != view_.selected) SelectRow(in.select);
  if (in.move != 0) {
    // With no selection, moving down by one starts at -1 and lands on row 0; moving up starts at
    // 10 and lands on row 9.
    const int from = view_.selected < 0 ? (in.move > 0 ? -1 : kRows) : view_.selected;
    int to = from + in.move;
    to = to < 0 ? 0 : to >= kRows ? kRows - 1 : to;
    SelectRow(to);
  }
  // Checked last, so OK applies to the row that this same input selected.
  if (in.ok && view_.ok_enabled) done_ = true;
  return done_;
}

int32_t RunLoadSaveDialog(bool load, int32_t last_slot) {
  LoadSaveDialog dialog(load, last_slot, ReadEngineRegInt("LOADSAVEDLG_NumBase", 101));
  RunLoadSavePanel(dialog);
  // The page is stored after Cancel as well.
  WriteEngineRegInt("LOADSAVEDLG_NumBase", dialog.page_base());
  return dialog.result();
}

}  // namespace sorvin
