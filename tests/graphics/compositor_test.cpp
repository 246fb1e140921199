// Composed pixels: bottom to top, blended and masked sprites, and incremental frames that
// equal a composition from scratch.
#include "tests/graphics/onscreen_fixture.h"

namespace sorvin::test {
namespace {

using CompositorTest = OnScreenTest;

// Each sprite covers its own part of the grey backdrop, so a single sampled pixel tells whether
// that sprite was blended, masked or skipped.
TEST_F(CompositorTest, SpritesAreDrawnBottomToTopWithTheirTransparencyAndMasks) {
  TPage* front = MakeFront(80, 40);
  Place(FilledPage24(80, 40, Px{100, 100, 100}), front, 0, 0);
  TSprite* blend = Place(FilledPage24(20, 20, Px{200, 0, 0}), front, 0, 0);
  blend->transparency = 128;
  TPage* masked = FilledPage24(20, 20, Px{0, 0, 250});
  TPage* mask = FilledPage8(20, 20, 0);
  // Columns 10 to 19 get mask 255, which is transparent. With the sprite at x 40, front column 45
  // shows the sprite and column 55 the backdrop.
  for (int x = 10; x < 20; ++x)
    for (int y = 0; y < 20; ++y) mask->Row(y)[x] = 255;
  ASSERT_TRUE(AttachMaskPage(masked, mask, true));
  Place(masked, front, 40, 0);
  TSprite* hidden = Place(FilledPage24(10, 10, Px{9, 9, 9}), front, 60, 20);
  hidden->hide = -1;
  TSprite* clear = Place(FilledPage24(10, 10, Px{9, 9, 9}), front, 70, 20);
  clear->transparency = 255;
  surface.Clear();
  MarkDirtyRect(front, TPageRect{0, 0, 80, 40});
  ComposeFrame();
  // The exact blend is (200 * 127 + 100 * 128) / 255, about 149.8; the tolerance of 1 leaves the
  // rounding open.
  EXPECT_NEAR(Get24(front, 5, 5)[0], 150, 1);       // half of 200 over 100
  EXPECT_EQ(Get24(front, 45, 5), (Px{0, 0, 250}));  // the mask's opaque half
  EXPECT_EQ(Get24(front, 55, 5), (Px{100, 100, 100}));
  EXPECT_EQ(Get24(front, 65, 25), (Px{100, 100, 100})) << "hidden";
  EXPECT_EQ(Get24(front, 75, 25), (Px{100, 100, 100})) << "transparency 255";
  // Dirty cells are 40 by 20, so the 80x40 front has two rows of two cells, and each row is joined
  // into one rectangle.
  EXPECT_EQ(surface.rects.size(), 2u);
  EXPECT_EQ(surface.rects[0], (Rect{0, 0, 80, 20}));
  EXPECT_EQ(surface.rects[1], (Rect{0, 20, 80, 40}));
}

// The scene nests a page within a page: card is drawn on off, and off is itself shown on the front
// by on_front.
TEST_F(CompositorTest, IncrementalFramesEqualAFullRedrawAndRedrawOnlyDirtyCells) {
  TPage* front = MakeFront(200, 120);
  Place(CoordPage24(200, 120), front, 0, 0);
  TPage* off = CreatePage24(60, 40, false);
  Place(FilledPage24(60, 40, Px{0, 80, 0}), off, 0, 0);
  TSprite* card = Place(FilledPage24(30, 30, Px{250, 0, 0}), off, 15, 5);
  TSprite* on_front = Place(off, front, 10, 10);
  TSprite* mover = Place(FilledPage24(16, 16, Px{0, 0, 200}), front, 0, 0);
  mover->transparency = 60;
  MarkDirtyRect(front, TPageRect{0, 0, 200, 120});
  ComposeFrame();
  StartSpriteMove(mover, 150, 90, 100);
  StartSpriteMove(on_front, 120, 60, 50);
  for (int frame = 0; frame < 12; ++frame) {
    Advance(12);
    // The card moves inside the off-screen page, so its change has to travel through on_front to
    // reach the front.
    if (frame == 3) StartSpriteMove(card, 0, 0, 0);
    surface.Clear();
    ComposeFrame();
    // A run never spans several cell rows, and 120 is a multiple of 20, so no rectangle is cut
    // short at the bottom.
    for (const Rect& r : surface.rects) EXPECT_EQ(r.bottom - r.top, 20);
    EXPECT_LT(surface.rects.size(), 60u) << "a small move redraws a few runs, not the screen";
  }
  // The pixels must be copied before the full redraw overwrites the front; any stale cell then
  // shows up as a difference.
  std::vector<uint8_t> incremental = Pixels(front);
  MarkDirtyRect(front, TPageRect{0, 0, 200, 120});
  ComposeFrame();
  EXPECT_EQ(Pixels(front), incremental);
}

// A change of a page reaches the front through exactly the sprites that show it at the time of
// the mark, whatever was linked when earlier marks were made.
TEST_F(CompositorTest, MarksFollowSpritesAndMasksLinkedOrUnlinkedAfterEarlierMarks) {
  TPage* front = MakeFront(80, 40);
  // The first ComposeFrame uses up pending marks, so the flag can only come from this mark. It is
  // read before the second one, which leaves the front unmarked for the next question.
  auto reaches_front = [&](TPage* changed) {
    ComposeFrame();
    MarkDirtyRect(changed, TPageRect{0, 0, 20, 20});
    const bool dirty = FindDirtyGrid(front)->dirty != 0;
    ComposeFrame();
    return dirty;
  };
  TPage* picture = FilledPage24(20, 20, Px{1, 2, 3});
  TPage* mask = FilledPage8(20, 20, 0);
  EXPECT_FALSE(reaches_front(picture)) << "no sprite yet";
  TSprite* s = Place(picture, front, 40, 20);
  EXPECT_TRUE(reaches_front(picture));
  EXPECT_FALSE(reaches_front(mask)) << "not yet its mask";
  ASSERT_TRUE(AttachMaskPage(picture, mask, false));
  EXPECT_TRUE(reaches_front(mask));
  ASSERT_TRUE(AttachMaskPage(picture, nullptr, false));
  EXPECT_FALSE(reaches_front(mask)) << "detached";
  DestroySprite(s);
  EXPECT_FALSE(reaches_front(picture)) << "the sprite is gone";
}

TEST_F(CompositorTest, SpritesOfFreedPagesShowNothing) {
  TPage* front = MakeFront(80, 40);
  Place(FilledPage24(80, 40, Px{1, 1, 1}), front, 0, 0);
  TPage* src = FilledPage24(20, 20, Px{9, 9, 9});
  Place(src, front, 0, 0);
  // The sprite stays placed while its source page goes, so composing has to pass over it and leave
  // the backdrop visible.
  FreePage(src, true);
  MarkDirtyRect(front, TPageRect{0, 0, 80, 40});
  ComposeFrame();
  EXPECT_EQ(Get24(front, 5, 5), (Px{1, 1, 1}));
}

}  // namespace
}  // namespace sorvin::test
