// The presenter against a recording surface: invalidated rectangles, paint fills and blits,
// scaled copies and the coordinate conversions.
#include "tests/graphics/onscreen_fixture.h"

namespace sorvin::test {
namespace {

class ScreenViewTest : public OnScreenTest {
 protected:
  // Calls the hook directly with a null window, so painting runs at once without a message loop,
  // and its calls land in the recording surface.
  void Paint() { ScreenPaintHook(nullptr, msg::kPaint, 0, 0); }
};

TEST_F(ScreenViewTest, WithoutAFrontBufferTheWindowIsWhite) {
  InvalidateScreenRect(nullptr);
  // With no front buffer there is no picture to refresh, so the request is dropped; painting still
  // clears the window.
  EXPECT_TRUE(surface.rects.empty());
  Paint();
  ASSERT_EQ(surface.fills.size(), 1u);
  EXPECT_EQ(surface.fills[0], (RecordingSurface::FillCall{{0, 0, 9999, 9999}, kWhite}));
  EXPECT_TRUE(surface.blits.empty());
}

TEST_F(ScreenViewTest, ViewOriginsMoveTheBlitAndTheInvalidatedRects) {
  TPage* f = CreatePage24(100, 80, false);
  ShowFrontBuffer(f);
  EXPECT_EQ(GetScreenView().scaled, 0u);
  SetScreenView(10, 0, 60, 80, -1, 0);  // origin inside the page
  // The stored width reaches from the page's left edge to the end of the view: origin 10 plus 60
  // visible columns.
  EXPECT_EQ(GetScreenView().dib_w, 70);
  surface.Clear();
  TPageRect r{20, 5, 4, 4};
  InvalidateScreenRect(&r);
  EXPECT_EQ(surface.rects.at(0), (Rect{10, 5, 14, 9}));
  Paint();
  // A blit is given as x, y, width and height, a fill as left, top, right and bottom edges. The 70
  // columns start at -10, so page columns 10 to 69 fill the 60 of the window.
  EXPECT_EQ(surface.blits.at(0), (RecordingSurface::BlitCall{f->handle, -10, 0, 70, 80}));
  EXPECT_EQ(surface.fills.at(0), (RecordingSurface::FillCall{{0, 80, 60, 9999}, kLightGrey}));
  SetScreenView(-10, 0, 60, 80, -1, 0);  // the page moves right
  surface.Clear();
  Paint();
  EXPECT_EQ(surface.blits.at(0), (RecordingSurface::BlitCall{f->handle, 10, 0, 60, 80}));
  // The menu bar lifts the top edge only; the conversions stay.
  SetMenuBarOffset(12);
  surface.Clear();
  InvalidateScreenRect(&r);
  // With the view at -10 the rectangle starts at column 20 + 10 = 30. The top is 5 - 12 = -7,
  // while the bottom stays at 5 + 4 = 9.
  EXPECT_EQ(surface.rects.at(0), (Rect{30, -7, 34, 9}));
  EXPECT_EQ(PageToWindowY(5), 5);
}

TEST_F(ScreenViewTest, DisplacedPicturesGetFourBlackBarsInOrder) {
  TPage* f = CreatePage24(100, 80, false);
  ShowFrontBuffer(f);
  SetScreenMargin(-20, -10);
  surface.Clear();
  Paint();
  // Negative margins put the picture at (20, 10), so it ends at 120 and 90. The left and right
  // bars run the full height, and the top and bottom ones fill just the columns between them.
  std::vector<RecordingSurface::FillCall> want = {{{0, 0, 20, 9999}, kBlack},
                                                  {{120, 0, 9999, 9999}, kBlack},
                                                  {{20, 0, 120, 10}, kBlack},
                                                  {{20, 90, 120, 9999}, kBlack}};
  EXPECT_EQ(surface.fills, want);
  EXPECT_EQ(surface.blits.at(0), (RecordingSurface::BlitCall{f->handle, 20, 10, 100, 80}));
  EXPECT_EQ(WindowToPageX(20), 0);
  EXPECT_EQ(IsWindowPointOnScreen(19, 10), 0);
  EXPECT_EQ(IsWindowPointOnScreen(120, 90), 1);  // one past the edge still counts
}

TEST_F(ScreenViewTest, ScalesMakeAScaledCopyAndConversionsTruncateTowardZero) {
  TPage* f = CoordPage24(100, 80);
  ShowFrontBuffer(f);
  SetScreenScale(100, 80, 1000, 2000);
  const TPage* copy = FindPage(GetScreenView().scaled);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ((std::array{copy->width, copy->height}), (std::array{100, 160}));
  EXPECT_EQ(Get24(copy, 50, 101)[1], 50) << "row 101 of the copy comes from row 50";
  surface.Clear();
  TPageRect r{10, 10, 10, 10};
  InvalidateScreenRect(&r);
  // Scaled by 1 and 2 the rectangle spans 10 to 20 and 20 to 40; one pixel is then added on each
  // side.
  EXPECT_EQ(surface.rects.at(0), (Rect{9, 19, 21, 41}));
  SetScreenView(0, 0, 100, 80, 1500, 1500);
  struct Case {
    int32_t in, to_window, to_page;
  } cases[] = {{0, 0, 0}, {3, 4, 2}, {-3, -4, -2}, {-1, -1, 0}, {1000, 1500, 666}};
  for (const Case& c : cases) {
    EXPECT_EQ(PageToWindowX(c.in), c.to_window) << c.in;
    EXPECT_EQ(WindowToPageX(c.in), c.to_page) << c.in;
  }
  SetScreenScale(100, 80, 0, -5);  // clamped: no division by zero
  EXPECT_EQ(GetScreenView().scale_x, 1);
  // The y scale is clamped from -5 to 1 as well, which makes one window pixel 1 * 1000 / 1 = 1000
  // page pixels.
  EXPECT_EQ(WindowToPageY(1), 1000);
  SetScreenScale(100, 80, 1000000, 1000000);  // far past the size cap: no copy, no crash
  EXPECT_EQ(GetScreenView().scale_x, kMaxScale);
}

TEST_F(ScreenViewTest, TheVisibleRectStaysOnThePage) {
  ShowFrontBuffer(CreatePage24(100, 80, false));
  SetScreenView(-20, 10, 200, 100, -1, 0);
  TPageRect r;
  GetVisiblePageRect(&r);
  // The view spans columns -20 to 180 and rows 10 to 110. Cut to the 100 by 80 page, that leaves
  // 100 columns from 0 and 70 rows from 10.
  EXPECT_EQ(r, (TPageRect{0, 10, 100, 70}));
}

}  // namespace
}  // namespace sorvin::test
