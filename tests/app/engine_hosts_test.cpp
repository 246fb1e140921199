// The presenter pushes its view down to the input layer, which maps the pointer with it; the
// engine's input host asks nothing about the picture.
#include "app/engine_hosts.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "graphics/pages/page_store.h"
#include "graphics/screen/screen_view.h"
#include "host/input_picture.h"
#include "tests/support/case_names.h"

namespace sorvin {
namespace {

// One row of the table: `view` sets the presenter up after the page is shown, and then the window
// point and the page point must map onto each other both ways.
struct MappingCase {
  const char* what;
  std::function<void()> view;
  int32_t window_x, window_y, page_x, page_y;
  bool on_screen;
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.what; }

class PushedPictureMapping : public ::testing::TestWithParam<MappingCase> {
 protected:
  void SetUp() override {
    ResetScreenViewForTesting();
    page_ = CreatePage24(320, 240, true);
    ASSERT_NE(page_, nullptr);
    ShowFrontBuffer(page_);
  }
  // The view and the front buffer outlive a test, so both are put back; the front buffer is
  // cleared before the pages go, so that it does not point at a freed one.
  void TearDown() override {
    ResetScreenViewForTesting();
    SetFrontBuffer(nullptr);
    FreeAllPages();
  }
  TPage* page_ = nullptr;
};

TEST_P(PushedPictureMapping, FollowsThePresentersView) {
  const MappingCase& c = GetParam();
  c.view();
  EXPECT_EQ(PointerToPageX(c.window_x), c.page_x) << c.what;
  EXPECT_EQ(PointerToPageY(c.window_y), c.page_y) << c.what;
  // The way back is exact because the rows scale evenly: window 100 at scale 2000 gives page 50,
  // and 50 gives 100 again.
  EXPECT_EQ(PageToPointerX(c.page_x), c.window_x) << c.what;
  EXPECT_EQ(PageToPointerY(c.page_y), c.window_y) << c.what;
  EXPECT_EQ(IsPointerOnPicture(c.window_x, c.window_y), c.on_screen) << c.what;
  EXPECT_FALSE(GetEngineInputHost()->MenuRequestInProgress()) << "no menu requests exist yet";
}

// An offset of -100, -50 moves the picture right and down, so window (140, 90) is page (40, 40),
// while window x 60 gives -40, off the picture. A scale of 2000 doubles: the 240 rows end at
// window y 480, so 490 maps to row 245, past the last one.
INSTANTIATE_TEST_SUITE_P(
    Table, PushedPictureMapping,
    ::testing::Values(MappingCase{"the whole page at 1:1", [] {}, 40, 30, 40, 30, true},
                      MappingCase{"right of the picture", [] {}, 330, 30, 330, 30, false},
                      MappingCase{"painted 100 right, 50 down", [] { SetScreenOffset(-100, -50); }, 140, 90,
                                  40, 40, true},
                      MappingCase{"left of the displaced picture", [] { SetScreenOffset(-100, -50); }, 60, 90,
                                  -40, 40, false},
                      MappingCase{"shown at twice the size", [] { SetScreenScale(320, 240, 2000, 2000); },
                                  100, 60, 50, 30, true},
                      MappingCase{"below the doubled picture", [] { SetScreenScale(320, 240, 2000, 2000); },
                                  100, 490, 50, 245, false},
                      MappingCase{"x and y scaled apart", [] { SetScreenScale(320, 240, 2000, 1000); }, 100,
                                  60, 50, 60, true}),
    test::NameFromWhat{});

}  // namespace
}  // namespace sorvin
