// Track stepping, frames, movement, list placement, transform buffers and sprite lifecycles.
#include <bit>

#include "tests/graphics/onscreen_fixture.h"

namespace sorvin::test {
namespace {

using SpriteTrackTest = OnScreenTest;

TKeyTrack Track(std::vector<int32_t> values, int32_t start) {
  TKeyTrack t;
  t.capacity = kAnimationKeys;
  EXPECT_TRUE(DefineKeyTrack(t, values, start, 0));
  return t;
}

TEST(KeyTrack, StepsCarryLatenessStopAndWrap) {
  struct Case {
    std::vector<int32_t> keys;
    std::vector<int32_t> steps;  // ms after the start
    int32_t index, state, start, e;
  } cases[] = {
      {{0, 100, 1, 100, 2, 100, 3, 100, 4, 100}, {0, 350}, 3, 1, 1300, 50},  // three keys, 50 ms late
      {{0, 100, 1, 100, 2}, {0, 100, 200}, 2, 0, 1200, 0},                   // the stop key ends it
      {{0, 100, 1, 100}, {0, 100, 200}, 0, 2, 1200, 0},                      // past the last: repeat
      {{0, 100, 1, 100}, {0, 250}, 0, 2, 1200, 50},
      {{5, 0, 6, 0}, {0}, 1, 2, 1000, 0},  // zero durations are bounded at 100 keys a step
  };
  for (const Case& c : cases) {
    TKeyTrack t = Track(c.keys, 1000);
    int64_t e = 0;
    for (int32_t ms : c.steps) e = AdvanceKeyTrack(t, 1000 + ms, nullptr);
    EXPECT_EQ(t.index, c.index) << c.keys.size() << "/" << c.steps.back();
    EXPECT_EQ(t.state, c.state) << c.keys.size() << "/" << c.steps.back();
    EXPECT_EQ(t.start, c.start) << c.keys.size() << "/" << c.steps.back();
    EXPECT_EQ(e, c.e);
  }
}

TEST(KeyTrack, DefinesAreBoundedBeforeAnythingIsWritten) {
  TKeyTrack t = Track({7, 100}, 1000);
  t.capacity = kTrackKeys;
  std::vector<int32_t> many(2 * kTrackKeys + 1, 1);
  EXPECT_FALSE(DefineKeyTrack(t, many, 5, 0));
  EXPECT_FALSE(AppendKeyTrack(t, many));
  EXPECT_EQ(t.count, 1);
  EXPECT_EQ(t.keys[0].value, 7);
  EXPECT_EQ(t.start, 1000);
  // Sync starts: negative durations do not count, an empty sum counts as 1.
  const int32_t keys[] = {0, 300, 1, -50, 2, 200};
  EXPECT_EQ(SyncStart(keys, 1234), 1000);
  EXPECT_EQ(SyncStart(std::vector<int32_t>{0, -5}, 1234), 1234);
  EXPECT_EQ(SyncStart(keys, -1234), -1500);
}

TEST_F(SpriteTrackTest, FramesComeFromTheStripRowByRow) {
  TSprite* s = Place(CreatePage24(40, 30, false), CreatePage24(8, 8, false), 0, 0);
  s->w = 10, s->h = 10, s->sx0 = 3, s->sy0 = 4;
  int32_t x, y;
  FrameSourcePosition(s, 5, &x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 10);
  FrameSourcePosition(s, -2, &x, &y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  s->w = 100;  // wider than the page: one frame a row
  FrameSourcePosition(s, 2, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 20);
}

TEST_F(SpriteTrackTest, MovesInterpolateTowardZeroAndJumpsAreSeenAtOnce) {
  TPage* front = MakeFront(80, 40);
  TSprite* s = Place(CreatePage24(4, 4, false), front, 0, 0);
  StartSpriteMove(s, -10, 7, 300);
  Advance(100);
  StepSprite(s);
  EXPECT_EQ(s->x, -3);  // -3.33 truncates toward zero
  EXPECT_EQ(s->y, 2);
  Advance(500);
  StepSprite(s);
  EXPECT_EQ(s->move.state, 2);
  EXPECT_EQ(s->x, -10);
  StartSpriteMove(s, 50, 50, 0);
  StartSpriteMove(s, 60, 60, 100);  // starts from the jump's target, not the current spot
  EXPECT_EQ(s->move.x0, 50);
}

TEST_F(SpriteTrackTest, PriorityPlacementKeepsGroupsTogether) {
  TPage* p = CreatePage24(4, 4, false);
  TSprite* a = Place(p, p, 0, 0);
  TSprite* b = Place(p, p, 0, 0);
  TSprite* c = Place(p, p, 0, 0);
  TSprite* d = Place(p, p, 0, 0);  // list top to bottom: d c b a
  auto order = [] {
    std::vector<TSprite*> v;
    for (TSprite* s = SpriteListHead(); s; s = s->next) v.push_back(s);
    return v;
  };
  PlaceSpriteLow(c, b, true);  // d b c a, c in b's group
  EXPECT_EQ(order(), (std::vector<TSprite*>{d, b, c, a}));
  EXPECT_EQ(c->group, b->handle);
  PlaceSpriteLow(d, b, false);  // below the whole group of b: b c d a
  EXPECT_EQ(order(), (std::vector<TSprite*>{b, c, d, a}));
  PlaceSpriteHigh(a, c, false);  // above the top of the group: a b c d
  EXPECT_EQ(order(), (std::vector<TSprite*>{a, b, c, d}));
  PlaceSpriteHigh(d, c, true);  // a b d c
  EXPECT_EQ(order(), (std::vector<TSprite*>{a, b, d, c}));
  PlaceSpriteLow(b, b, false);  // relative to itself: nothing moves
  PlaceSpriteLow(a, nullptr, false);
  EXPECT_EQ(order(), (std::vector<TSprite*>{b, d, c, a}));
  EXPECT_EQ(SpriteListTail(), a);
  EXPECT_EQ(SpriteListTail()->prev, c);
}

TEST_F(SpriteTrackTest, TransformBuffersAreCentredSquaresClippedToTheClient) {
  TPage* front = MakeFront(800, 600);
  TSprite* s = Place(FilledPage24(100, 100, Px{1, 2, 3}), front, 400, 300);
  s->transformable = 1;
  StepSprite(s);
  TPage* b = FindPage(s->buffer);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ((std::array{s->bx, s->by, s->bw, s->bh}), (std::array{300, 200, 200, 200}));
  EXPECT_EQ(Get24(b, 100, 100), (Px{1, 2, 3}));
  THandle first = s->buffer;
  s->buffer_time = 0;
  StepSprite(s);
  EXPECT_EQ(s->buffer, first) << "a buffer of the same size is reused";
  s->x = 30, s->buffer_time = 0;  // the square starts left of the page
  StepSprite(s);
  EXPECT_EQ(s->bx, 0);
  EXPECT_EQ(s->bw, 200);
  s->x = 790, s->buffer_time = 0;  // and past the client's right edge
  StepSprite(s);
  EXPECT_EQ(s->bx, 690);
  EXPECT_EQ(s->bw, 110);
  StartSpriteRotation(s, 45, 0, false);
  EXPECT_EQ(s->buffer_time, 0);
}

TEST_F(SpriteTrackTest, ResetsKeepKeptSpritesAndFreeTheRest) {
  TPage* front = MakeFront(80, 40);
  TPage* src = CreatePage24(4, 4, false);
  TSprite* kept = Place(src, front, 5, 5);
  kept->transformable = 1;
  StepSprite(kept);
  KeepAllSprites();
  KeepAllPages();
  TSprite* temp = Place(src, front, 5, 5);
  THandle temp_id = temp->handle;
  EXPECT_EQ(FindDirtyGrid(front)->uses, 3);
  ResetSpritesAfterLoad();
  EXPECT_EQ(FindSprite(temp_id), nullptr);
  EXPECT_EQ(FindDirtyGrid(front)->uses, 2);
  EXPECT_EQ(kept->x, 100000);
  EXPECT_EQ(kept->buffer, 0u) << "the kept buffer page is freed, not leaked";
  EXPECT_EQ(CountPages(), 2);
}

}  // namespace
}  // namespace sorvin::test
