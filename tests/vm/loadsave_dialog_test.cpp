// The load/save slot dialog's model: headings, page rows and their slots, the title split,
// which rows can be chosen, the keyboard and Cancel, and one frame drawn by the real ImGui layer.
#include "vm/save/loadsave_dialog.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/text_encoding.h"

namespace sorvin::test {
namespace {

// Slots with a title hold a save; 10003 also has a 2 x 1 thumbnail.
TSlotReader FakeSlots(std::map<int32_t, std::string> titles) {
  // The three callbacks outlive this call, so they share ownership of one map. Each checks count()
  // before reading, because operator[] would insert an empty title and make the slot look saved.
  auto shared = std::make_shared<std::map<int32_t, std::string>>(std::move(titles));
  TSlotReader r;
  r.title = [shared](int32_t slot) { return shared->count(slot) ? (*shared)[slot] : std::string(); };
  r.date = [shared](int32_t slot) {
    return shared->count(slot) ? std::string("24/03/09 07:05:00") : std::string();
  };
  r.thumbnail = [shared](int32_t slot, int32_t& w, int32_t& h, std::string& bgr) {
    if (slot != 10003 || !shared->count(slot)) return false;
    w = 2;
    h = 1;
    // The explicit length fits 2 x 1 pixels at 3 bytes each.
    bgr = std::string("\x10\x20\x30\x40\x50\x60", 6);
    return true;
  };
  return r;
}

// The dialog's strings are CP932 while the literals in this file are UTF-8, so Japanese text is
// converted before comparing.
std::string U(const std::string& s) { return Cp932ToUtf8Lossy(s); }

LoadSaveInput Select(int row) {
  LoadSaveInput in;
  in.select = row;
  return in;
}

TEST(LoadSaveDialog, HeadingsFollowTheMode) {
  LoadSaveDialog load(true, -1, 101, FakeSlots({}));
  EXPECT_EQ(U(load.View().caption), "データのロード");
  EXPECT_EQ(U(load.View().prompt), "ロードするデータを選択してください");
  EXPECT_EQ(U(load.View().ok_label), "ロード");
  // Ten numbered pages plus the automatic one; save mode has just the ten.
  EXPECT_EQ(load.View().tabs.size(), 11u);
  EXPECT_EQ(load.View().tabs.back(), "Auto / Quick");
  LoadSaveDialog save(false, -1, 101, FakeSlots({}));
  EXPECT_EQ(U(save.View().caption), "データのセーブ");
  EXPECT_EQ(U(save.View().prompt), "セーブする場所を選択してください");
  EXPECT_EQ(U(save.View().ok_label), "セーブ");
  EXPECT_EQ(save.View().tabs.size(), 10u) << "no automatic page to save into";
  EXPECT_EQ(U(save.View().columns[1]), "章題");
}

TEST(LoadSaveDialog, StoredPageBasesOutsideThePagesGiveTheFirst) {
  // A base is accepted only when it is the first slot of a page. 102 and 150 lie inside the first
  // page and 1201 is one page past the last, so they all give 101.
  const std::pair<int32_t, int32_t> cases[] = {{101, 101}, {201, 201},  {1001, 1001}, {1101, 1101}, {0, 101},
                                               {102, 101}, {1201, 101}, {-99, 101},   {150, 101}};
  for (const auto& [stored, base] : cases) EXPECT_EQ(ValidPageBase(stored), base) << stored;
  // ValidPageBase accepts 1101 by itself; it is the dialog in save mode that falls back to 101.
  EXPECT_EQ(LoadSaveDialog(false, -1, 1101, FakeSlots({})).page_base(), 101)
      << "save mode never starts there";
  EXPECT_EQ(LoadSaveDialog(true, -1, 1101, FakeSlots({})).page_base(), 1101);
}

TEST(LoadSaveDialog, NumberedPagesShowTheirSlotsWithTitlesSplitAtTheMark) {
  // Base 201 is the second page, hence tab 1 and the numbers 11 to 20. Slot 203 is row 2 (203 -
  // 201) and carries NEW because it is passed as the last slot. Slot 205 has no mark in its title,
  // so the whole title becomes the comment and the chapter stays empty.
  LoadSaveDialog d(true, 203, 201, FakeSlots({{203, Jp("第一章∵雨の朝")}, {205, "no mark"}}));
  const LoadSaveView& v = d.View();
  EXPECT_EQ(v.tab, 1);
  EXPECT_EQ(v.rows[0].number, " 11");
  EXPECT_EQ(v.rows[9].number, " 20");
  EXPECT_EQ(d.SlotOfRow(0), 201);
  EXPECT_EQ(U(v.rows[2].chapter), "第一章");
  EXPECT_EQ(U(v.rows[2].comment), "雨の朝");
  EXPECT_EQ(v.rows[2].mark, "NEW") << "the last slot";
  EXPECT_EQ(v.rows[4].chapter, "");
  EXPECT_EQ(v.rows[4].comment, "no mark");
  EXPECT_EQ(v.rows[4].mark, "");
}

TEST(LoadSaveDialog, TheAutomaticPageHoldsTheLastPlayedSlotAndTheRing) {
  LoadSaveDialog d(true, -1, 1101, FakeSlots({{10003, "newest"}}));
  // The reference stays bound to the dialog's own view, so the checks below see each Apply without
  // fetching it again.
  const LoadSaveView& v = d.View();
  EXPECT_EQ(v.rows[0].number, "Auto");
  EXPECT_EQ(v.rows[0].mark, "NEW");
  EXPECT_EQ(v.rows[1].number, "");
  EXPECT_EQ(v.rows[2].number, "Q 01");
  EXPECT_EQ(v.rows[9].number, "Q 08");
  EXPECT_EQ(v.rows[2].mark, "NEW") << "the newest quick save exists";
  // From row 2 on, the slot is 10001 plus the row: row 2 gives 10003 and row 9 gives 10010. Row 1
  // is a gap without a slot. Row 0 is marked NEW although the fake reader has no save in 10001.
  EXPECT_EQ(d.SlotOfRow(0), 10001);
  EXPECT_EQ(d.SlotOfRow(1), -1);
  EXPECT_EQ(d.SlotOfRow(2), 10003);
  EXPECT_EQ(d.SlotOfRow(9), 10010);
  d.Apply(Select(1));
  EXPECT_FALSE(v.ok_enabled) << "the empty row is never a choice";
  d.Apply(Select(2));
  EXPECT_TRUE(v.ok_enabled);
  // The result follows the selection at once; OK has not been pressed yet.
  EXPECT_EQ(d.result(), 10003);
  ASSERT_NE(v.preview, nullptr) << "its thumbnail is shown";
  EXPECT_EQ(v.preview_width, 2);
  EXPECT_EQ(v.preview->size(), 6u);
}

TEST(LoadSaveDialog, LoadModeChoosesOnlySavedSlotsAndSaveModeAny) {
  // Only slot 102 is saved, so row 0 (slot 101) is refused and row 1 is accepted.
  LoadSaveDialog load(true, -1, 101, FakeSlots({{102, "saved"}}));
  load.Apply(Select(0));
  EXPECT_FALSE(load.View().ok_enabled);
  EXPECT_EQ(load.result(), -1);
  load.Apply(Select(1));
  EXPECT_TRUE(load.View().ok_enabled);
  EXPECT_EQ(U(load.View().comment), "saved");
  LoadSaveInput ok;
  ok.ok = true;
  // Apply returns true when the input ends the dialog, here because a valid row was chosen first.
  EXPECT_TRUE(load.Apply(ok));
  EXPECT_EQ(load.result(), 102);

  // With no saves at all, save mode still accepts row 4, which on base 301 is slot 305.
  LoadSaveDialog save(false, -1, 301, FakeSlots({}));
  save.Apply(Select(4));
  EXPECT_TRUE(save.View().ok_enabled);
  EXPECT_TRUE(save.Apply(ok));
  EXPECT_EQ(save.result(), 305);
}

TEST(LoadSaveDialog, KeysMoveTheSelectionAndThePageAndOkNeedsAChoice) {
  LoadSaveDialog d(false, -1, 101, FakeSlots({}));
  LoadSaveInput ok;
  ok.ok = true;
  EXPECT_FALSE(d.Apply(ok)) << "nothing selected";
  LoadSaveInput down;
  down.move = 1;
  // No selection is -1, so one step down lands on row 0. From row 1 a move of -5 would give -4 and
  // is held at 0.
  d.Apply(down);
  EXPECT_EQ(d.View().selected, 0);
  d.Apply(down);
  EXPECT_EQ(d.View().selected, 1);
  LoadSaveInput up;
  up.move = -5;
  d.Apply(up);
  EXPECT_EQ(d.View().selected, 0) << "held at the top";
  LoadSaveInput next_page;
  next_page.tab_step = 1;
  d.Apply(next_page);
  EXPECT_EQ(d.page_base(), 201);
  EXPECT_EQ(d.View().selected, -1) << "a new page starts without a choice";
  LoadSaveInput past_end;
  // Tab 10 is the eleventh tab, which exists in load mode alone; here the request leaves the page
  // as it was.
  past_end.tab = 10;
  d.Apply(past_end);
  EXPECT_EQ(d.page_base(), 201) << "save mode has no automatic tab";
  d.Apply(down);
  EXPECT_TRUE(d.Apply(ok));
  EXPECT_EQ(d.result(), 201);
}

TEST(LoadSaveDialog, CancelAndTheRightClickGiveMinusOne) {
  LoadSaveDialog d(false, -1, 101, FakeSlots({}));
  // Row 3 would give slot 104; Cancel must discard that choice rather than return it.
  d.Apply(Select(3));
  LoadSaveInput cancel;
  cancel.cancel = true;
  EXPECT_TRUE(d.Apply(cancel));
  EXPECT_EQ(d.result(), -1);
  // Under the dummy video driver nobody can answer: the panel is Cancel at once.
  LoadSaveDialog shown(true, -1, 101, FakeSlots({{101, "x"}}));
  // Slot 101 is saved, so a valid choice stands before the panel runs and the -1 below has to come
  // from the cancel.
  shown.Apply(Select(0));
  RunLoadSavePanel(shown);
  EXPECT_TRUE(shown.done());
  EXPECT_EQ(shown.result(), -1);
}

TEST(LoadSaveDialog, AFrameDrawsWithoutAnAssertion) {
  LoadSaveDialog d(true, 103, 1101, FakeSlots({{10003, Jp("序章∵はじまり")}, {10001, "auto"}}));
  // Row 2 is slot 10003, the one with a thumbnail, so the view has a preview when it is drawn.
  d.Apply(Select(2));
  std::vector<uint8_t> rgba;
  int32_t w = 0, h = 0;
  ASSERT_TRUE(DrawLoadSavePanelOffscreen(d, 3, &rgba, &w, &h));
  size_t light = 0;
  // Steps by four bytes, so it reads the red byte of each RGBA pixel and counts the bright ones.
  for (size_t i = 0; i < rgba.size(); i += 4) light += rgba[i] > 200;
  EXPECT_GT(light, 1000u) << "the dialog covers part of the background";
  EXPECT_FALSE(d.done()) << "drawing alone chooses nothing";
  EXPECT_EQ(d.page_base(), 1101) << "the drawn tab is the model's";
}

}  // namespace
}  // namespace sorvin::test
