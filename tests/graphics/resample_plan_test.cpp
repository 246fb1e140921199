// The planned resample against the rule byte by byte on every path the processor has, 24- and
// 8-bit, at steps from strong stretching to strong shrinking, lengths that end inside and
// between groups, and odd offsets. Rows are sized exactly, so a read past the last right
// neighbour shows up under the address sanitizer.
#include "graphics/scale/resample_plan.h"

#include <random>
#include <vector>

#include "graphics/scale/scaled_copy.h"
#include "tests/graphics/page_fixture.h"

namespace sorvin::test {
namespace {

std::vector<uint8_t> RandomBytes(std::mt19937& rng, size_t n) {
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = uint8_t(rng());
  return v;
}

class ResamplePlanTest : public PageTest {
 protected:
  void TearDown() override {
    ForceResamplePath(AvailableResamplePaths().back());
    PageTest::TearDown();
  }
};

TEST_F(ResamplePlanTest, EveryPathEqualsTheRuleAtEveryLengthStepAndOffset) {
  const int steps[] = {1,     5000,  8192,  10923, 13107, 16383, 16384,
                       16385, 20480, 24576, 24577, 30000, 40000, 3 * 16384 + 7};
  std::vector<int> lengths;
  for (int n = 1; n <= 70; ++n) lengths.push_back(n);
  for (int n : {127, 128, 129, 400, 1201}) lengths.push_back(n);
  const int offsets[][2] = {{0, 0}, {5, 1}, {1, 7}, {3, 5}};  // out, row
  std::mt19937 rng(31);
  for (TResamplePath path : AvailableResamplePaths()) {
    ASSERT_TRUE(ForceResamplePath(path));
    for (int bpp : {1, 3}) {
      for (int step : steps) {
        for (int n : lengths) {
          for (const auto& off : offsets) {
            const int start = int(rng() % (3 * 16384));
            const int src_pixels = int((start + int64_t{n - 1} * step) >> 14) + 2;
            const std::vector<uint8_t> row = RandomBytes(rng, off[1] + size_t(bpp) * src_pixels);
            std::vector<uint8_t> fast = RandomBytes(rng, off[0] + size_t(bpp) * n), ref = fast;
            const TResamplePlan plan(bpp, n, start, step);
            plan.Run(fast.data() + off[0], row.data() + off[1]);
            const uint8_t* p = row.data() + off[1];
            for (int k = 0; k < n; ++k) {
              const int x = start + k * step, x0 = x >> 14, f = x & 16383;
              for (int c = 0; c < bpp; ++c) {
                const int left = p[bpp * x0 + c], right = p[bpp * x0 + bpp + c];
                ref[off[0] + bpp * k + c] = uint8_t((left * (16384 - f) + right * f) >> 14);
              }
            }
            ASSERT_EQ(fast, ref) << SimdPathName(path) << " bpp=" << bpp << " step=" << step << " n=" << n
                                 << " start=" << start << " offset=" << off[0];
            // Up to scale 1 every whole group is planned once the row holds one 16-byte read.
            if (step <= 16384 && bpp * src_pixels >= 16) {
              ASSERT_EQ(plan.groups(), bpp * n / 8) << step << " " << n;
            }
          }
        }
      }
    }
  }
}

TEST_F(ResamplePlanTest, LerpOnEveryPathEqualsTheRule) {
  std::mt19937 rng(8);
  for (TResamplePath path : AvailableResamplePaths()) {
    ASSERT_TRUE(ForceResamplePath(path));
    for (int n = 1; n <= 140; ++n) {
      for (int off : {0, 1, 3, 7}) {
        const std::vector<uint8_t> a = RandomBytes(rng, off + size_t(n)),
                                   b = RandomBytes(rng, off + size_t(n));
        std::vector<uint8_t> out = RandomBytes(rng, off + size_t(n)), ref = out;
        const int w = int(rng() % 256);
        LerpScaledRows(out.data() + off, a.data() + off, b.data() + off, n, w);
        for (int i = 0; i < n; ++i)
          ref[off + i] = uint8_t((a[off + i] * (w + 1) + b[off + i] * (256 - w)) >> 8);
        ASSERT_EQ(out, ref) << SimdPathName(path) << " n=" << n << " w=" << w;
      }
    }
  }
}

// Whole copies at scales up and down give the plain path's pixels on every path.
TEST_F(ResamplePlanTest, ScaledCopiesMatchThePlainPath) {
  std::mt19937 rng(12);
  const double scales[][2] = {{1.5, 1.5}, {1.25, 1.25}, {1.73, 0.9}, {0.8, 1.2},
                              {0.5, 0.5}, {0.3, 2.7},   {3.1, 1}};
  for (bool eight : {false, true}) {
    TPage* s = eight ? CreatePage8(97, 61, false) : CreatePage24(97, 61, false);
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width * s->BytesPerPixel(); ++x) s->Row(y)[x] = uint8_t(rng());
    for (const auto& sc : scales) {
      std::vector<uint8_t> plain;
      for (TResamplePath path : AvailableResamplePaths()) {
        ASSERT_TRUE(ForceResamplePath(path));
        TPage* d = eight ? CreatePage8(173, 131, false) : CreatePage24(173, 131, false);
        HQGrpModifyCopy(s, {3, 2, 90, 57}, d, {-5, 4, 181, 120}, sc[0], sc[1]);
        if (path == TResamplePath::kPlain) plain = Pixels(d);
        EXPECT_EQ(Pixels(d), plain) << SimdPathName(path) << " scale " << sc[0] << "x" << sc[1] << " 8-bit "
                                    << eight;
      }
    }
  }
}

}  // namespace
}  // namespace sorvin::test
