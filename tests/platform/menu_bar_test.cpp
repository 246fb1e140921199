// The menu model's edits by id, the labels as shown, and the ImGui bar: a click posts the
// item's command, a greyed item posts nothing, and the first popup to open sends kInitMenu first.
#include "platform/menu_bar.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/menu_model.h"
#include "platform/text_encoding.h"
#include "platform/window_queue.h"

namespace sorvin {
namespace {

// The separator counts as a child, so "More" is at index 2 of the File popup. The text after the
// tab is split off as the shortcut when the menu is loaded.
std::vector<MenuNode> SampleBar() {
  return {
      MenuPopup("File(&F)", {MenuCommand(40009, "Save(&S)\tF2"), MenuSeparator(),
                             MenuPopup("More", {MenuCommand(40023, "Slow")}), MenuCommand(40010, "Load")}),
      MenuCommand(40014, "Auto(F6)")};
}

TEST(MenuModelTest, ItemsAreFoundGreyedCheckedAndDeletedByIdAtAnyDepth) {
  Menu m;
  m.Load(SampleBar());
  ASSERT_NE(m.Find(40023), nullptr);
  EXPECT_EQ(m.Find(40009)->label_cp932, "Save(&S)");
  EXPECT_EQ(m.Find(40009)->shortcut, "F2");
  // The version rises with a real change. Setting a value that is already set, or naming an
  // unknown id, must leave it alone.
  uint32_t v = m.version();
  m.SetChecked(40023, true);
  m.SetEnabled(40014, false);
  EXPECT_TRUE(m.Find(40023)->checked);
  EXPECT_FALSE(m.Find(40014)->enabled);
  EXPECT_GT(m.version(), v);
  v = m.version();
  m.SetChecked(40023, true);
  m.Delete(40999);
  m.SetEnabled(40999, false);
  EXPECT_EQ(m.version(), v) << "no change, no redraw";
  m.Delete(40023);
  m.Delete(40014);
  EXPECT_EQ(m.Find(40023), nullptr);
  // Only File remains on the bar, since 40014 was directly on it. Deleting 40023 emptied its popup
  // but did not remove it.
  EXPECT_EQ(m.bar().size(), 1u);
  EXPECT_EQ(m.bar()[0].children[2].children.size(), 0u) << "the popup stays";
}

TEST(MenuModelTest, LabelsShowWithoutTheirMnemonicMarks) {
  EXPECT_EQ(MenuLabelForDisplay(Jp("セーブ(&S)")), "セーブ(S)");
  EXPECT_EQ(MenuLabelForDisplay("A&&B"), "A&B");
  EXPECT_EQ(MenuLabelForDisplay("Trail&"), "Trail&");
}

// Collects messages sent straight to the window procedure. Posted messages go through the queue
// instead and are read with Posted, so the tests can tell the two routes apart.
std::vector<uint32_t> g_sent;
LResult Record(Window*, uint32_t message, WParam, LParam) {
  g_sent.push_back(message);
  return 0;
}

class MenuBarDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearMessageQueueForTesting();
    g_sent.clear();
    menu_.Load(SampleBar());
    SetScreenMenu(&menu_);
    SetScreenMenuShown(true, false);
  }
  void TearDown() override {
    // The screen menu points at a member of this fixture, so it is detached before the fixture is
    // destroyed.
    SetScreenMenu(nullptr);
    ClearMessageQueueForTesting();
  }
  // Finds the item among the rectangles of the last draw, so a frame must have been drawn first.
  // The result points into that list, and Click works out the centre from it before drawing again.
  const MenuItemRect* Rect(int32_t id) {
    const auto& rects = LastDrawnMenuRects();
    auto it = std::find_if(rects.begin(), rects.end(), [id](const MenuItemRect& r) { return r.id == id; });
    return it == rects.end() ? nullptr : &*it;
  }
  // Moves onto the item, presses and releases there.
  void Click(int32_t id) {
    const MenuItemRect* r = Rect(id);
    ASSERT_NE(r, nullptr) << id;
    float x = (r->x0 + r->x1) / 2, y = (r->y0 + r->y1) / 2;
    // Takes three frames because ImGui compares the mouse state between frames: the pointer
    // arrives, the button goes down, then it comes up.
    DrawMenuBarHeadlessForTesting(&window_, x, y, false);
    DrawMenuBarHeadlessForTesting(&window_, x, y, true);
    DrawMenuBarHeadlessForTesting(&window_, x, y, false);
  }
  // Empties the queue, so each call returns only what was posted since the one before.
  std::vector<std::pair<uint32_t, WParam>> Posted() {
    std::vector<std::pair<uint32_t, WParam>> out;
    Message m;
    while (PeekMessage(m)) out.emplace_back(m.message, m.wParam);
    return out;
  }
  Menu menu_;
  Window window_{Record};
};

using Posts = std::vector<std::pair<uint32_t, WParam>>;

TEST_F(MenuBarDrawTest, AClickPostsTheCommandAndOpeningSendsInitMenuFirst) {
  // A first frame with the pointer off the bar, which gives Click its rectangles.
  DrawMenuBarHeadlessForTesting(&window_, -1, -1, false);
  Click(40014);
  EXPECT_EQ(Posted(), (Posts{{msg::kCommand, 40014}})) << "an item on the bar itself";
  EXPECT_TRUE(g_sent.empty());

  // Popups are listed under -1 instead of a command id. File is the first of them.
  Click(-1);
  EXPECT_EQ(g_sent, std::vector<uint32_t>{msg::kInitMenu}) << "once, as the popup opened";
  EXPECT_TRUE(IsScreenMenuOpen());
  EXPECT_TRUE(DrawMenuBarHeadlessForTesting(&window_, -1, -1, false)) << "an open popup wants frames";
  Click(40009);
  // One more frame lets the bar notice that the popup has closed. It then posts kMenuSelect with
  // 0xFFFF in the high word, the Win32 sign for a closed menu, after the command itself.
  DrawMenuBarHeadlessForTesting(&window_, -1, -1, false);
  EXPECT_EQ(Posted(), (Posts{{msg::kCommand, 40009}, {msg::kMenuSelect, WParam{0xFFFF} << 16}}));
  EXPECT_FALSE(IsScreenMenuOpen());
  EXPECT_EQ(g_sent.size(), 1u);
}

TEST_F(MenuBarDrawTest, AGreyedItemPostsNothing) {
  menu_.SetEnabled(40014, false);
  DrawMenuBarHeadlessForTesting(&window_, -1, -1, false);
  // A greyed item is still drawn and has a rectangle, so the click really lands on it.
  Click(40014);
  EXPECT_TRUE(Posted().empty());
}

TEST_F(MenuBarDrawTest, AHiddenBarDrawsNothingAndChangesAskForARedraw) {
  DrawMenuBarHeadlessForTesting(&window_, -1, -1, false);
  EXPECT_FALSE(ScreenMenuChangedSinceDrawn());
  // Changes the menu after the last draw, which is what the redraw question compares against.
  menu_.SetChecked(40009, true);
  EXPECT_TRUE(ScreenMenuChangedSinceDrawn());
  SetScreenMenuShown(false, true);
  // Hiding the bar takes effect on the rectangles with this draw, which must leave none from the
  // earlier frame.
  DrawMenuBarHeadlessForTesting(&window_, -1, -1, false);
  EXPECT_TRUE(LastDrawnMenuRects().empty());
}

}  // namespace
}  // namespace sorvin
