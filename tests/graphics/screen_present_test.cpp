// The real window path under SDL's dummy driver: a known pattern presented at scale 1000 and
// 2000 and read back from the renderer.
#include "host/main_window.h"
#include "platform/screen_texture.h"
#include "platform/window_screen.h"
#include "tests/graphics/onscreen_fixture.h"

namespace sorvin::test {
namespace {

class ScreenPresentTest : public OnScreenTest {
 protected:
  void SetUp() override {
    OnScreenTest::SetUp();
    SetScreenSurface(nullptr);  // the real window surface
    ScreenWindowOptions o;
    o.client_width = 160, o.client_height = 120, o.hidden = true;
    std::string error;
    window_ = OpenScreenWindow(MainWndProc, o, &error);
    ASSERT_NE(window_, nullptr) << error;
    SetMainWindow(window_.get());
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_.get());
    window_.reset();
    OnScreenTest::TearDown();
  }
  Px ScreenAt(int x, int y) {
    std::vector<uint8_t> px;
    EXPECT_TRUE(ReadScreenPixels(Rect{x, y, x + 1, y + 1}, &px));
    return px.size() == 3 ? Px{px[0], px[1], px[2]} : Px{};
  }
  std::unique_ptr<Window> window_;
};

TEST_F(ScreenPresentTest, APatternIsPresentedAtScale1000And2000) {
  TPage* f = CreatePage24(40, 30, false);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) Set24(f, x, y, (x / 10 + y / 10) % 2 ? Px{0, 0, 255} : Px{255, 255, 0});
  ShowFrontBuffer(f);
  PumpMessages();
  EXPECT_EQ(ScreenAt(5, 5), (Px{255, 255, 0}));
  EXPECT_EQ(ScreenAt(15, 5), (Px{0, 0, 255}));
  EXPECT_EQ(ScreenAt(5, 35), (Px{192, 192, 192})) << "the strip below the picture";
  // A changed cell reaches the texture through the damage alone.
  Set24(f, 35, 25, Px{1, 2, 3});
  TPageRect r{35, 25, 1, 1};
  InvalidateScreenRect(&r);
  PumpMessages();
  EXPECT_EQ(ScreenAt(35, 25), (Px{1, 2, 3}));
  SetScreenScale(40, 30, 2000, 2000);
  PumpMessages();
  EXPECT_EQ(ScreenAt(10, 10), (Px{255, 255, 0}));
  EXPECT_EQ(ScreenAt(30, 10), (Px{0, 0, 255}));
  EXPECT_EQ(ScreenAt(30, 30), (Px{255, 255, 0}));
  EXPECT_EQ(ScreenAt(75, 65), (Px{192, 192, 192}));
}

}  // namespace
}  // namespace sorvin::test
