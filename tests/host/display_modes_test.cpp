// The full-screen size search, the switch and its failure, the screen-mode hook's debounce,
// focus and minimise rules, the menu-bar reveal and window centring, over a fake window system
// and a fake clock.
#include <gtest/gtest.h>

#include "tests/host/menu_fixture.h"

namespace sorvin {
namespace {

// Adds a record of the picture margins that the screen code sends out. The link is a lambda
// without captures, so the values are kept in function-local statics and set back to zero for each
// test.
class DisplayTest : public test::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    SetScreenMarginLink([](int32_t x, int32_t y) {
      margin_x() = x;
      margin_y() = y;
    });
    margin_x() = margin_y() = 0;
  }
  static int32_t& margin_x() {
    static int32_t v = 0;
    return v;
  }
  static int32_t& margin_y() {
    static int32_t v = 0;
    return v;
  }
  // Sets the game size and searches for a full-screen size again. Both presets have to be cleared
  // first, because a size found earlier is kept and would hide a new mode list.
  void Size(int32_t w, int32_t h) {
    SetFullScreenWidth(0);
    SetFullScreenHeight(0);
    SetScreenSize(w, h, false);
  }
  // Sends a key press to the hook. With Alt held, Windows delivers a system key message instead of
  // the plain one, so alt selects that message.
  int32_t Key(WParam key, bool alt = false) {
    return ScreenModeHook(&window_, alt ? msg::kSysKeyDown : msg::kKeyDown, key, 0);
  }
};

TEST_F(DisplayTest, TheSearchTakesTheSmallestModeOfThePreferredClass) {
  using Modes = std::vector<TDisplayMode>;
  struct Case {
    const char* name;
    int32_t wide_class, w, h;
    Modes modes;
    int32_t want_w, want_h;
  };
  // A mode has to be at least the game size, deeper than 8 bits and of the wanted shape, and the
  // smallest such mode wins. For 16:9, 1366x768 and 1280x720 both give 177, so 1280x720 is taken.
  // 1152x720 has the 16:10 shape but is narrower than 1280. When no mode fits, the game size
  // itself is the answer.
  const Case cases[] = {
      {"16:10 first",
       1,
       800,
       600,
       {{1280, 1024, 32, 60}, {1280, 800, 32, 60}, {1920, 1200, 32, 60}},
       1280,
       800},
      {"only 4:3", 1, 800, 600, {{1024, 768, 32, 60}, {1600, 1200, 32, 60}}, 800, 600},
      {"16:9 falls back to 16:10", 2, 800, 600, {{1280, 800, 32, 60}, {1920, 1200, 32, 60}}, 1280, 800},
      {"16:9 preferred",
       2,
       800,
       600,
       {{1280, 800, 32, 60}, {1366, 768, 32, 60}, {1280, 720, 32, 60}},
       1280,
       720},
      {"8-bit modes ignored", 1, 800, 600, {{1280, 800, 8, 60}, {1440, 900, 32, 60}}, 1440, 900},
      {"too small ignored", 1, 1280, 720, {{1152, 720, 32, 60}, {1680, 1050, 16, 60}}, 1680, 1050},
      {"class 0 uses the game size", 0, 640, 480, {{1280, 800, 32, 60}}, 640, 480},
      {"empty list", 1, 800, 600, {}, 800, 600},
  };
  // The mode list and the class must be in place before Size, which runs the search.
  for (const Case& c : cases) {
    ops_.modes = c.modes;
    SetFullScreenWideClass(c.wide_class);
    Size(c.w, c.h);
    EXPECT_EQ(GetScreenModeState().full_w, c.want_w) << c.name;
    EXPECT_EQ(GetScreenModeState().full_h, c.want_h) << c.name;
  }
}

TEST_F(DisplayTest, AspectClassBoundaries) {
  // r = w * 100 / h: 135 and below is standard, 175 and above is 16:9.
  ops_.modes = {{1350, 1000, 32, 60}, {1360, 1000, 32, 60}, {1740, 1000, 32, 60}, {1750, 1000, 32, 60}};
  SetFullScreenWideClass(1);
  Size(1000, 1000);
  EXPECT_EQ(GetScreenModeState().full_w, 1360) << "136 is 16:10";
  ops_.modes = {{1350, 1000, 32, 60}, {1740, 1000, 32, 60}, {1750, 1000, 32, 60}};
  SetFullScreenWideClass(2);
  Size(1000, 1000);
  EXPECT_EQ(GetScreenModeState().full_w, 1750) << "175 is 16:9";
  // Without a 16:9 mode the search falls back to 16:10 and finds 1740. The 1350 mode is smaller
  // but standard, so it is passed over.
  ops_.modes = {{1350, 1000, 32, 60}, {1740, 1000, 32, 60}};
  Size(1000, 1000);
  EXPECT_EQ(GetScreenModeState().full_w, 1740) << "174 is 16:10, the second choice";
}

TEST_F(DisplayTest, AFoundSizeSticksUntilThePresetIsCleared) {
  ops_.modes = {{1280, 800, 32, 60}};
  SetFullScreenWideClass(1);
  EXPECT_EQ(FindFullScreenWidth(800, 600), 1280);
  // The width keeps the answer from the first list. The height is searched and stored separately,
  // so it already comes from the new list: 900, not 800.
  ops_.modes = {{1440, 900, 32, 60}};
  EXPECT_EQ(FindFullScreenWidth(800, 600), 1280);
  EXPECT_EQ(FindFullScreenHeight(800, 600), 900) << "the height had not been searched yet";
  SetFullScreenWidth(0);
  EXPECT_EQ(FindFullScreenWidth(800, 600), 1440);
}

TEST_F(DisplayTest, FullScreenCentresThePictureAndLeavingPutsTheWindowBack) {
  ops_.modes = {{1280, 800, 32, 60}};
  SetFullScreenWideClass(1);
  Size(800, 600);
  SetFullScreen(1);
  EXPECT_EQ(IsFullScreen(), 1);
  EXPECT_EQ(IsMenuBarRevealActive(), 1);
  EXPECT_EQ(ops_.calls.back(), "enter 1280x800");
  // The margins are half the difference between picture and screen: (800 - 1280) / 2 = -240 and
  // (600 - 800) / 2 = -100.
  EXPECT_EQ(margin_x(), -240);
  EXPECT_EQ(margin_y(), -100);
  EXPECT_TRUE(ops_.bar_over);
  EXPECT_FALSE(ops_.bar_shown) << "hidden above the top edge";

  // The place to return to was saved on entering, so this full-screen rectangle must not replace
  // it. The height of 624 is the picture's 600 plus 24 for the menu bar.
  ops_.window = {0, 0, 1920, 1080};  // what the window system reports in full screen
  SetFullScreen(0);
  EXPECT_EQ(IsFullScreen(), 0);
  EXPECT_EQ(IsMenuBarRevealActive(), 0);
  EXPECT_EQ(margin_x(), 0);
  EXPECT_EQ(ops_.calls.back(), "move 100,50 800x624") << "the saved place at the windowed size";
  EXPECT_TRUE(ops_.bar_shown);
  EXPECT_FALSE(ops_.bar_over);
}

TEST_F(DisplayTest, AFailedSwitchStaysWindowedAtTheSavedPlace) {
  Size(800, 600);
  // The refused switch has to undo its preparations: the reveal is off, the margin is zero and the
  // window is moved back.
  ops_.enter_ok = false;
  SetFullScreen(1);
  EXPECT_EQ(IsFullScreen(), 0);
  EXPECT_EQ(IsMenuBarRevealActive(), 0);
  EXPECT_EQ(ops_.calls.back(), "move 100,50 800x624");
  EXPECT_EQ(margin_x(), 0);
}

TEST_F(DisplayTest, TheHotKeyIsDebouncedForOneSecond) {
  Size(800, 600);
  Key(vk::kF4);
  EXPECT_EQ(IsFullScreen(), 1) << "the first toggle of the run is never a bounce";
  // At 999 ms the press is ignored, and at exactly 1000 ms it counts. The ignored press does not
  // restart the second, otherwise the toggle one millisecond later would be swallowed as well.
  clock_.Advance(999);
  Key(vk::kF4);
  EXPECT_EQ(IsFullScreen(), 1);
  clock_.Advance(1);
  Key(vk::kReturn, true);
  EXPECT_EQ(IsFullScreen(), 0) << "Alt+Enter toggles too";
  clock_.Advance(1000);
  Key(vk::kF1 + 1);
  EXPECT_EQ(IsFullScreen(), 0) << "F2 is not the hot key";
  // No time passes between the F2 press that did nothing and this one, so a key that is not the
  // hot key does not start the debounce.
  SetFullScreenHotKey(vk::kF1 + 1);
  Key(vk::kF1 + 1);
  EXPECT_EQ(IsFullScreen(), 1);
}

TEST_F(DisplayTest, FocusLossLeavesFullScreenUnlessKeptOrJustToggled) {
  Size(800, 600);
  Key(vk::kF4);
  // From here each reason to stay in full screen is tried alone: first the two seconds since the
  // toggle, then the keep flag, then still having the focus. Only when none of them holds does the
  // last message leave full screen.
  clock_.Advance(1999);
  ScreenModeHook(&window_, msg::kKillFocus, 0, 0);
  EXPECT_EQ(IsFullScreen(), 1) << "less than two seconds after the toggle";
  clock_.Advance(1);
  SetKeepFullScreenOnFocusLoss(1);
  ScreenModeHook(&window_, msg::kKillFocus, 0, 0);
  EXPECT_EQ(IsFullScreen(), 1) << "a movie keeps it";
  SetKeepFullScreenOnFocusLoss(0);
  ops_.focused = true;
  ScreenModeHook(&window_, msg::kKillFocus, 0, 0);
  EXPECT_EQ(IsFullScreen(), 1) << "still the foreground window";
  ops_.focused = false;
  ScreenModeHook(&window_, msg::kKillFocus, 0, 0);
  EXPECT_EQ(IsFullScreen(), 0);
}

TEST_F(DisplayTest, MinimiseLeavesFullScreenAndMaximiseToggles) {
  Size(800, 600);
  ScreenModeHook(&window_, msg::kSize, msg::kSizeMaximized, 0);
  EXPECT_EQ(IsFullScreen(), 1);
  // A maximised window is first restored, before any other window call is recorded.
  EXPECT_EQ(ops_.calls.front(), "restore");
  // The steps of one second keep the toggle debounce from swallowing the next size message.
  clock_.Advance(1000);
  ScreenModeHook(&window_, msg::kSize, msg::kSizeMinimized, 0);
  EXPECT_EQ(IsFullScreen(), 0);
  EXPECT_EQ(margin_x(), 0);
  clock_.Advance(1000);
  ScreenModeHook(&window_, msg::kSize, msg::kSizeMaximized, 0);
  clock_.Advance(1000);
  ScreenModeHook(&window_, msg::kSize, msg::kSizeMaximized, 0);
  EXPECT_EQ(IsFullScreen(), 0) << "maximise in full screen leaves it";
}

TEST_F(DisplayTest, TheCallbacksDecideWhenSet) {
  static int to_window = 0, to_full = 0;
  // Statics are initialised once per process, so the counters are set to zero by hand in case the
  // test is repeated. They are static because the callbacks capture nothing.
  to_window = to_full = 0;
  SetToWindowCallback([] { ++to_window; });
  SetToFullScreenCallback([] { ++to_full; });
  Size(800, 600);
  Key(vk::kF4);
  EXPECT_EQ(to_full, 1);
  EXPECT_EQ(IsFullScreen(), 0) << "the callback switches, not the hook";
}

TEST_F(DisplayTest, TheWindowedSizeIsLocked) {
  Size(800, 600);
  // The window is reported as 1000 by 700. The hook keeps its top left corner at (10, 20) and puts
  // back the size of 800 by 600 plus the 24-pixel bar.
  ops_.window = {10, 20, 1010, 720};
  ScreenModeHook(&window_, msg::kSize, msg::kSizeRestored, 0);
  EXPECT_EQ(ops_.calls.back(), "move 10,20 800x624");
}

TEST_F(DisplayTest, TheMenuBarIsRevealedAtTheTopEdgeInFullScreenOnly) {
  Size(800, 600);
  FitWindowToWorkArea();
  // In a window the reveal is not active, so this call has no effect.
  ShowMenuBar(1);
  EXPECT_EQ(IsMenuBarShown(), 0) << "windowed: the bar is always there";
  SetFullScreen(1);
  // Row 3 is close enough to the top to slide the bar out to its full 24 pixels. Once out, it
  // stays for rows up to 24 and goes at 25.
  UpdateMenuBarReveal(500, 3);
  EXPECT_EQ(IsMenuBarShown(), 1);
  EXPECT_EQ(GetMenuBarReveal().offset, 24);
  EXPECT_TRUE(ops_.bar_shown);
  UpdateMenuBarReveal(500, 24);
  EXPECT_EQ(IsMenuBarShown(), 1) << "still on the bar";
  UpdateMenuBarReveal(500, 25);
  EXPECT_EQ(IsMenuBarShown(), 0);
  EXPECT_EQ(GetMenuBarReveal().offset, 0);
  EXPECT_FALSE(ops_.bar_shown);
  ScreenModeHook(&window_, msg::kSysCommand, msg::kScKeyMenu, 0);
  EXPECT_EQ(IsMenuBarShown(), 1) << "keyboard menu access";
  // Windows reports a closed menu by a menu-select message with 0xFFFF in the high word of wParam
  // and a zero lParam.
  ScreenModeHook(&window_, msg::kMenuSelect, WParam{0xFFFF} << 16, 0);
  EXPECT_EQ(IsMenuBarShown(), 0) << "the menu closed";
}

TEST_F(DisplayTest, CentringKeepsTheWindowOnTheScreenWithTheTopLeftWinning) {
  Rect parent{100, 100, 500, 400};
  // Centred in the parent: 100 + (400 - 200) / 2 = 200 across and 100 + (300 - 100) / 2 = 200
  // down. With no parent the screen takes its place.
  TCentredPosition p = CenterWindow(200, 100, &parent, 1920, 1080);
  EXPECT_EQ(p.x, 200);
  EXPECT_EQ(p.y, 200);
  p = CenterWindow(300, 100, nullptr, 1920, 1080);
  EXPECT_EQ(p.x, 810);
  Rect edge{1800, 1000, 1920, 1080};
  // Centring alone gives 1800 + (120 - 400) / 2 = 1660 and 1000 + (80 - 300) / 2 = 890. Both would
  // run off the screen and are pulled back to 1920 - 400 and 1080 - 300.
  p = CenterWindow(400, 300, &edge, 1920, 1080);
  EXPECT_EQ(p.x, 1520);
  EXPECT_EQ(p.y, 780);
  // Pulling the right edge in would give 1920 - 2400 = -480, so the left and top limits must have
  // the last word. With the final argument false there is no limit, and the centred (1920 - 2400)
  // / 2 = -240 remains.
  p = CenterWindow(2400, 1200, nullptr, 1920, 1080);
  EXPECT_EQ(p.x, 0) << "wider than the screen: not pushed off to the left";
  EXPECT_EQ(p.y, 0);
  p = CenterWindow(2400, 1200, nullptr, 1920, 1080, false);
  EXPECT_EQ(p.x, -240);
}

}  // namespace
}  // namespace sorvin
