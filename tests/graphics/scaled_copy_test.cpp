/*
 * Checks three ways to copy a rectangle of one page into another: GrpModifyCopy with an angle and
 * two scales, HQGrpModifyCopy with bilinear samples, and GrpModCopy, whose scale follows from the
 * sizes of the two rectangles. Most source pages hold their own coordinates, so a pixel read back
 * names the place it came from, while a fill colour shows what was left untouched. HQGrpModifyCopy
 * returns the number of parts the work was split into, or 0 when it draws nothing. The processor
 * count and the debug text live outside the test object, so they are set or cleared before the
 * calls that depend on them.
 */
#include "graphics/scale/scaled_copy.h"

#include <climits>
#include <cmath>
#include <random>
#include <string>

#include "graphics/pages/debug_output.h"
#include "tests/graphics/page_fixture.h"

namespace sorvin::test {
namespace {

// Text is appended, so a comparison with one whole message holds only while a single message has
// arrived since SetUp cleared it.
std::string g_debug;
void RecordDebug(const char* text) { g_debug += text; }

class ScaledCopyTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    g_debug.clear();
    SetGraphicsDebugSink(RecordDebug);
  }
  void TearDown() override {
    // Unhooked before the base class tears down, so that messages sent during that teardown do not
    // reach g_debug.
    SetGraphicsDebugSink(nullptr);
    PageTest::TearDown();
  }
};

TEST_F(ScaledCopyTest, DispatchCentredCopyAndThresholds) {
  TPage* s = CoordPage24(2, 2);
  // Whole turns and a very small angle must give the same unrotated, centred copy as angle 0.
  for (double angle : {0.0, 360.0, 0.0004, -720.0}) {
    TPage* d = FilledPage24(6, 6, Px{99, 99, 99});
    GrpModifyCopy(s, {0, 0, 2, 2}, d, {0, 0, 6, 6}, angle, 1, 1);
    // (drect.w - srect.w + 1) / 2 = 2
    EXPECT_EQ(Get24(d, 2, 2), (Px{0, 0, 7})) << angle;
    EXPECT_EQ(Get24(d, 3, 3), (Px{1, 1, 7})) << angle;
    EXPECT_EQ(Get24(d, 1, 2), (Px{99, 99, 99})) << angle;
  }
  // The scaled path clears a destination mask where the source has none: it shows the path ran.
  struct {
    double xs;
    // 255 means the scaled path did not run. The limit lies between 0.002 and 0.0021 in size,
    // whatever the sign, and NaN and infinity are turned away as well.
    uint8_t mask_after;
  } scales[] = {{0.002, 255}, {-0.002, 255}, {0.0021, 0}, {NAN, 255}, {INFINITY, 255}};
  for (auto c : scales) {
    TPage* d = CreatePage24(6, 6, false);
    TPage* dm = FilledPage8(6, 6, 255);
    ASSERT_TRUE(AttachMaskPage(d, dm, false));
    GrpModifyCopy(s, {0, 0, 2, 2}, d, {0, 0, 6, 6}, 0, c.xs, 1);
    // Pixel (3, 3) is the truncated centre, 6 / 2. At 0.0021 the neighbouring column would sample
    // about 1 / 0.0021 = 476 source pixels away and fall outside, so the result has to be read
    // here.
    EXPECT_EQ(dm->Row(3)[3], c.mask_after) << c.xs;
  }
  TPage* d8 = FilledPage8(6, 6, 5);
  GrpModifyCopy(s, {0, 0, 2, 2}, d8, {0, 0, 6, 6}, 0, 1, 1);  // 24 -> 8 draws nothing
  // The format mismatch has to be refused on the rotating path too, not just on the centred copy
  // above.
  GrpModifyCopy(s, {0, 0, 2, 2}, d8, {0, 0, 6, 6}, 45, 2, 2);
  EXPECT_EQ(Pixels(d8), std::vector<uint8_t>(36, 5));
}

TEST_F(ScaledCopyTest, CentredCopyCarriesTheMaskPlane) {
  TPage* s = CoordPage24(2, 2);
  TPage* sm = FilledPage8(2, 2, 40);
  ASSERT_TRUE(AttachMaskPage(s, sm, false));
  TPage* d = CreatePage24(4, 4, false);
  TPage* dm = FilledPage8(4, 4, 255);
  ASSERT_TRUE(AttachMaskPage(d, dm, false));
  GrpModifyCopy(s, {0, 0, 2, 2}, d, {0, 0, 4, 4}, 0, 1, 1);
  // The offset is (4 - 2 + 1) / 2 = 1, so the copy covers rows and columns 1 and 2; (0, 0) lies
  // outside and keeps its 255.
  EXPECT_EQ(dm->Row(1)[1], 40);
  EXPECT_EQ(dm->Row(0)[0], 255);
  AttachMaskPage(s, nullptr, false);
  GrpModifyCopy(s, {0, 0, 2, 2}, d, {0, 0, 4, 4}, 0, 1, 1);
  // Without a source mask the plain copy writes 0 over the covered mask pixels: the 40 left by the
  // first call must be gone.
  EXPECT_EQ(dm->Row(2)[2], 0);
}

TEST_F(ScaledCopyTest, RotationTurnsClockwiseAndWritesTheMask) {
  // Clockwise, the left pixel goes on top. The centres are truncated, so the turn the other way
  // lands one pixel lower and its first sample falls outside.
  const Px untouched{99, 99, 99};
  struct {
    double angle;
    Px top, bottom;
  } cases[] = {{90, {0, 0, 7}, {1, 0, 7}}, {450, {0, 0, 7}, {1, 0, 7}}, {-90, untouched, {1, 0, 7}}};
  for (auto c : cases) {
    TPage* s = CoordPage24(2, 1);
    TPage* d = FilledPage24(1, 2, untouched);
    GrpModifyCopy(s, {0, 0, 2, 1}, d, {0, 0, 1, 2}, c.angle, 1, 1);
    EXPECT_EQ(Get24(d, 0, 0), c.top) << c.angle;
    EXPECT_EQ(Get24(d, 0, 1), c.bottom) << c.angle;
  }
  TPage* s = CoordPage8(2, 1);
  TPage* sm = CreatePage8(2, 1, false);
  // Two different mask values, so that the turn of the mask can be told from a plain fill.
  sm->Row(0)[0] = 11, sm->Row(0)[1] = 22;
  ASSERT_TRUE(AttachMaskPage(s, sm, false));
  TPage* d = CreatePage24(1, 2, false);
  TPage* dm = FilledPage8(1, 2, 255);
  ASSERT_TRUE(AttachMaskPage(d, dm, false));
  GrpModifyCopy(s, {0, 0, 2, 1}, d, {0, 0, 1, 2}, 90, 1, 1);
  // The bottom pixel is source index 1. The fixture's palette gives index i the colour (i, 255 -
  // i, 3), hence 254 for green.
  EXPECT_EQ(Get24(d, 0, 1), (Px{1, 254, 3}));  // 8 -> 24 through the palette
  EXPECT_EQ(dm->Row(0)[0], 11);
  EXPECT_EQ(dm->Row(1)[0], 22);
  AttachMaskPage(s, nullptr, false);
  GrpModifyCopy(s, {0, 0, 2, 1}, d, {0, 0, 1, 2}, 90, 1, 1);
  // This held 22 after the first call; with the source mask detached, the rotation clears it.
  EXPECT_EQ(dm->Row(1)[0], 0);
}

TEST_F(ScaledCopyTest, RotationWithExtremeValuesStaysInside) {
  // Every pixel written is a source pixel (blue x, green y, red the tag) or the canary left
  // alone; the sanitizers see any write outside the page.
  TPage* s = CoordPage24(8, 8);
  // 200 is outside the 0 to 7 range of the source coordinates, so a pixel cannot pass for both.
  const Px canary{200, 200, 200};
  auto only_source_or_canary = [&](TPage* d) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        Px p = Get24(d, x, y);
        bool from_source = p[0] < 8 && p[1] < 8 && p[2] == 7;
        EXPECT_TRUE(p == canary || from_source) << x << "," << y;
      }
  };
  TPage* d = FilledPage24(8, 8, canary);
  // Adding the width to the left edge here would pass INT_MAX, so clipping has to cope with sums
  // wider than 32 bits.
  GrpModifyCopy(s, {0, 0, 8, 8}, d, {INT_MAX - 4, INT_MAX - 4, INT_MAX, INT_MAX}, 30, 0.0021, 0.0021);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(Get24(d, x, y), canary) << "the destination lies off the page";
  // Joins a source rectangle at the integer limits with a huge angle and a mirrored x scale. Which
  // pixels get drawn is left open; just their origin is checked.
  GrpModifyCopy(s, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, d, {0, 0, 8, 8}, 1e300, -3, 0.5);
  only_source_or_canary(d);
  // The centre is -40000 + 80000 / 2 = 0, so the picture is centred on the page's left edge
  // although the rectangle starts far outside it.
  GrpModifyCopy(s, {0, 0, 8, 8}, d, {-40000, 0, 80000, 8}, 10, 0.003, 1);
  only_source_or_canary(d);
}

TEST_F(ScaledCopyTest, BilinearScaleTwoTrimsAndValues) {
  TPage* s = CreatePage24(10, 10, false);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) Set24(s, x, y, Px{uint8_t(20 * x), uint8_t(20 * y), 9});
  TPage* d = FilledPage24(20, 20, Px{1, 1, 1});
  // Positions are fixed point with 16384 to a source pixel. Scale 2 gives the step 16384 / 2 =
  // 8192, and the start is (0.5 / 2 - 0.5) * 16384 = -4096. Column 19 is at -4096 + 19 * 8192 =
  // 151552, or 9.25 pixels, and would need a column 10 that the source lacks.
  EXPECT_EQ(HQGrpModifyCopy(s, {0, 0, 10, 10}, d, {0, 0, 20, 20}, 2, 2), 1);
  // stepX = 8192, startX = -4096: the leading trim drops column 0, the trailing trim column 19.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Get24(d, 0, i), (Px{1, 1, 1})) << i;
    EXPECT_EQ(Get24(d, 19, i), (Px{1, 1, 1})) << i;
    EXPECT_EQ(Get24(d, i, 0), (Px{1, 1, 1})) << i;
    EXPECT_EQ(Get24(d, i, 19), (Px{1, 1, 1})) << i;
  }
  // (2, 3): x = 12288 (f = 12288), y = 20480 (rows 1 and 2, w = 64).
  EXPECT_EQ(Get24(d, 2, 3), (Px{15, uint8_t((40 * 65 + 20 * 192) >> 8), 9}));
  // (1, 1): x = y = 4096: f = 4096, w = 64; rows 0 and 1 have G 0 and 20.
  EXPECT_EQ(Get24(d, 1, 1), (Px{uint8_t((20 * 4096) >> 14), uint8_t((20 * 65) >> 8), 9}));
  // Column 18 is at 8.75 pixels and blends columns 8 and 9, the last pair there is, so it must
  // still be drawn.
  EXPECT_NE(Get24(d, 18, 18), (Px{1, 1, 1}));
}

TEST_F(ScaledCopyTest, BilinearBelowAndAtOne) {
  TPage* s = CoordPage8(16, 16);
  TPage* d = FilledPage8(16, 16, 0);
  EXPECT_EQ(HQGrpModifyCopy(s, {0, 0, 16, 16}, d, {0, 0, 16, 16}, 1, 1), 1);
  // At scale 1 every sample is a whole pixel; the last column and row lack a right neighbour.
  EXPECT_EQ(d->Row(5)[7], s->Row(5)[7]);
  // The source has 16 * 15 + 3 = 243 here, so the 0 proves that the last row was skipped.
  EXPECT_EQ(d->Row(15)[3], 0);
  TPage* h = FilledPage8(8, 8, 0);
  HQGrpModifyCopy(s, {0, 0, 16, 16}, h, {0, 0, 8, 8}, 0.5, 0.5);
  // step 32768, start 8192: samples halfway between pixels. Row 0 resamples to (0 + 1) / 2 = 0,
  // row 1 to (16 + 17) / 2 = 16, weighed with w = 128.
  EXPECT_EQ(h->Row(0)[0], (16 * 129 + 0 * 128) >> 8);
  // 1-pixel-wide sources have no neighbour: nothing is drawn.
  TPage* e = FilledPage8(8, 8, 3);
  EXPECT_EQ(HQGrpModifyCopy(s, {4, 0, 1, 16}, e, {0, 0, 8, 8}, 2, 2), 0);
  EXPECT_EQ(Pixels(e), std::vector<uint8_t>(64, 3));
}

TEST_F(ScaledCopyTest, WorkersGiveIdenticalOutput) {
  TPage* s = CreatePage24(150, 120, false);
  // The fixed seed makes the page the same on each run, and noise makes a row that is shifted or
  // done by the wrong part show up in the comparison.
  std::mt19937 rng(7);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 150 * 3; ++x) s->Row(y)[x] = uint8_t(rng());
  std::vector<uint8_t> outputs[3];
  const int processors[] = {1, 2, 4};
  const int parts[] = {1, 2, 4};
  for (int i = 0; i < 3; ++i) {
    SetCopyProcessorCountForTesting(processors[i]);
    TPage* d = CreatePage24(260, 210, false);
    // The part count is checked as well: if all three runs used one part, equal output would prove
    // nothing about the workers.
    EXPECT_EQ(HQGrpModifyCopy(s, {0, 0, 150, 120}, d, {0, 0, 260, 210}, 1.73, 1.77), parts[i]);
    outputs[i] = Pixels(d);
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  EXPECT_EQ(outputs[0], outputs[2]);
  // A worker that cannot start has its rows done on the calling thread.
  SetCopyProcessorCountForTesting(4);
  // The setting must come just before the call it is meant for, as it affects the next worker
  // starts.
  FailNextWorkerStartsForTesting(2);
  TPage* d = CreatePage24(260, 210, false);
  HQGrpModifyCopy(s, {0, 0, 150, 120}, d, {0, 0, 260, 210}, 1.73, 1.77);
  EXPECT_EQ(Pixels(d), outputs[0]);
}

TEST_F(ScaledCopyTest, FanOutByRowsAndProcessors) {
  TPage* s = CreatePage8(20, 100, false);
  TPage* d = CreatePage8(40, 200, false);
  struct {
    int rows, processors, parts;
  } cases[] = {{79, 4, 1}, {80, 4, 4}, {80, 3, 2}, {80, 2, 2}, {80, 1, 1}, {100, 16, 4}};
  for (auto c : cases) {
    SetCopyProcessorCountForTesting(c.processors);
    EXPECT_EQ(HQGrpModifyCopy(s, {0, 0, 20, c.rows}, d, {0, 0, 40, 2 * c.rows}, 2, 2), c.parts)
        << c.rows << " rows, " << c.processors << " processors";
  }
}

TEST_F(ScaledCopyTest, BilinearRefusesWhatItCannotDraw) {
  TPage* s8 = CoordPage8(10, 10);
  TPage* d24 = FilledPage24(10, 10, Px{4, 4, 4});
  EXPECT_EQ(HQGrpModifyCopy(s8, {0, 0, 10, 10}, d24, {0, 0, 10, 10}, 1.5, 1.5), 0);
  // Compared as a whole, so this call must be the first in the test to report anything.
  EXPECT_EQ(g_debug, "HQGrpModifyCopy NotSupportFormat\n");
  // The step is 16384 / scale. For 1e-30 that is about 1.6e34, which no 32-bit integer holds; for
  // 1e6 it is about 0.016, which truncates to a step of 0.
  const double bad[] = {0, -1, -0.5, 1e-30, 1e6, NAN, INFINITY};
  for (double xs : bad) {
    TPage* d = FilledPage8(10, 10, 4);
    EXPECT_EQ(HQGrpModifyCopy(s8, {0, 0, 10, 10}, d, {0, 0, 10, 10}, xs, 1), 0) << xs;
    EXPECT_EQ(Pixels(d), std::vector<uint8_t>(100, 4)) << xs;
  }
  TPage* d = CreatePage8(10, 10, false);
  // These two calls have no expectation. They pass when rectangles at the integer limits are
  // clipped without a crash or a sanitizer report.
  HQGrpModifyCopy(s8, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, d, {INT_MAX, 0, INT_MAX, 10}, 0.01, 100);
  HQGrpModifyCopy(s8, {0, 0, 10, 10}, d, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0.0001, 0.0001);
}

TEST_F(ScaledCopyTest, ModCopyStretchAndShrinkTables) {
  TPage* s = CoordPage24(2, 2);
  TPage* d = CreatePage24(4, 4, false);
  GrpModCopy(s, {0, 0, 2, 2}, d, {0, 0, 4, 4});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Get24(d, x, y), (Px{uint8_t(x / 2), uint8_t(y / 2), 7}));
  TPage* big = CoordPage24(4, 4);
  TPage* small = CreatePage24(2, 2, false);
  GrpModCopy(big, {0, 0, 4, 4}, small, {0, 0, 2, 2});
  // Shrinking by two takes the second pixel of each pair, 1 and 3, and not 0 and 2. Nothing is
  // averaged.
  EXPECT_EQ(Get24(small, 0, 0), (Px{1, 1, 7}));
  EXPECT_EQ(Get24(small, 1, 0), (Px{3, 1, 7}));
  EXPECT_EQ(Get24(small, 0, 1), (Px{1, 3, 7}));
  EXPECT_EQ(Get24(small, 1, 1), (Px{3, 3, 7}));
  TPage* s8 = CoordPage8(2, 2);
  TPage* d8 = CreatePage8(4, 4, false);
  GrpModCopy(s8, {0, 0, 2, 2}, d8, {0, 0, 4, 4});
  EXPECT_EQ(d8->Row(3)[2], 1 + 16);
  TPage* d24 = CreatePage24(1, 1, false);
  GrpModCopy(s8, {1, 1, 1, 1}, d24, {0, 0, 1, 1});
  // The one source pixel is (1, 1), index 1 + 16 = 17, and the palette turns it into (17, 255 -
  // 17, 3).
  EXPECT_EQ(Get24(d24, 0, 0), (Px{17, 238, 3}));
  TPage* refused = FilledPage8(4, 4, 6);
  GrpModCopy(s, {0, 0, 2, 2}, refused, {0, 0, 4, 4});
  EXPECT_EQ(Pixels(refused), std::vector<uint8_t>(16, 6));
}

TEST_F(ScaledCopyTest, ModCopyOverhangsKeepTheScale) {
  struct {
    TPageRect srect, drect;
    int first_dst_x;
    uint8_t first, second, third;
  } cases[] = {
      {{0, 0, 100, 1}, {-50, 0, 200, 1}, 0, 25, 25, 26},  // destination overhang left by 50 at scale 2
      {{-10, 0, 20, 1}, {0, 0, 40, 1}, 20, 0, 0, 1},      // source overhang moves the destination
      {{-10, 0, 20, 1}, {-30, 0, 40, 1}, 0, 5, 5, 6},     // both overhang: still scale 2
  };
  for (auto c : cases) {
    TPage* s = CoordPage24(100, 1);
    TPage* d = FilledPage24(150, 1, Px{200, 200, 200});
    GrpModCopy(s, c.srect, d, c.drect);
    EXPECT_EQ(Get24(d, c.first_dst_x, 0)[0], c.first) << c.srect.x << "," << c.drect.x;
    EXPECT_EQ(Get24(d, c.first_dst_x + 1, 0)[0], c.second) << c.srect.x << "," << c.drect.x;
    EXPECT_EQ(Get24(d, c.first_dst_x + 2, 0)[0], c.third) << c.srect.x << "," << c.drect.x;
    if (c.first_dst_x > 0) {
      // The pixel before the first drawn one must keep the fill, which shows that the picture was
      // moved and not stretched over the gap.
      EXPECT_EQ(Get24(d, c.first_dst_x - 1, 0)[0], 200);
    }
  }
  TPage* s = CoordPage24(8, 8);
  TPage* d = CreatePage24(8, 8, false);
  GrpModCopy(s, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, d, {0, 0, 8, 8});
  GrpModCopy(s, {0, 0, 8, 8}, d, {INT_MIN, INT_MIN, INT_MAX, INT_MAX});
  // The scale is 200008 / 8 = 25001. Of the source rectangle only page pixel (0, 0) exists, and it
  // starts at column 7 * 25001 - 100000 = 75007, far beyond the 8-pixel page.
  GrpModCopy(s, {-7, -7, 8, 8}, d, {-100000, -100000, 200008, 200008});
  // An empty destination would mean dividing by its width of 0, so it has to be turned away first.
  GrpModCopy(s, {0, 0, 8, 8}, d, {0, 0, 0, 8});
}

}  // namespace
}  // namespace sorvin::test
