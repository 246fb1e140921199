// The row routines against their rules byte by byte: random pixels, masks and levels, every
// length from 1 to 67 pixels and odd offsets, so that vector bodies, scalar tails and
// unaligned rows all meet the reference. Buffers are sized exactly, so a read or write past a
// row's end shows up under the address sanitizer. The masked and level blend rows run on every
// instruction-set path the processor has, each forced in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/blit/blend_rows.h"
#include "graphics/blit/masked_blend_paths.h"
#include "graphics/scale/scaled_copy.h"

namespace sorvin::test {
namespace {

int Clamp255(int v) { return std::clamp(v, 0, 255); }
uint8_t RefBlend(int a, int b, int l) { return uint8_t((a * (l + 1) + b * (256 - l)) >> 8); }
uint8_t RefMasked(int src, int dst, int m, int level) {
  if (level >= 255) return uint8_t(dst);
  const int a = m + Clamp255(level) + 1;
  if (a >= 255) return uint8_t(dst);
  if (a <= 2) return uint8_t(src);
  return uint8_t((src * (257 - a) + dst * a) >> 8);
}

// out holds random destination bytes on entry; a and b are 3 * n bytes, mask n bytes.
struct TRowArgs {
  uint8_t* out;
  const uint8_t* a;
  const uint8_t* b;
  const uint8_t* mask;
  int n;
  int param;
};
using RowFn = void (*)(const TRowArgs&);

struct TRowCase {
  const char* name;
  RowFn fast, reference;
  int param_lo, param_hi;  // level, weight or k, drawn from this range
};

// Random colours, the fourth byte too: it must never reach a pixel.
const std::vector<TRgbQuad> kPalette = [] {
  std::mt19937 rng(5);
  std::vector<TRgbQuad> p(256);
  for (TRgbQuad& q : p) q = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
  return p;
}();

void RefBlendRow(const TRowArgs& r) {
  for (int i = 0; i < 3 * r.n; ++i) r.out[i] = RefBlend(r.a[i], r.b[i], Clamp255(r.param));
}

void RefPalettedRow(const TRowArgs& r) {
  const int l = Clamp255(r.param);
  for (int i = 0; i < 3 * r.n; ++i) {
    const TRgbQuad& p = kPalette[r.b[i / 3]];
    const uint8_t colour[3] = {p.blue, p.green, p.red};
    r.out[i] = uint8_t(((r.a[i] * (l + 1)) >> 8) + ((colour[i % 3] * (256 - l)) >> 8));
  }
}

const TRowCase kRowCases[] = {
    {"BlendRow24 apart", [](const TRowArgs& r) { BlendRow24(r.out, r.a, r.b, r.n, r.param); }, RefBlendRow,
     -3, 258},
    {"BlendRow24 in place",
     [](const TRowArgs& r) {
       std::memcpy(r.out, r.a, 3 * size_t(r.n));
       BlendRow24(r.out, r.out, r.b, r.n, r.param);
     },
     RefBlendRow, 0, 255},
    // LerpRows counts bytes: n of them.
    {"LerpRows", [](const TRowArgs& r) { LerpRows(r.out, r.a, r.b, r.n, r.param); },
     [](const TRowArgs& r) {
       for (int i = 0; i < r.n; ++i) r.out[i] = RefBlend(r.a[i], r.b[i], r.param);
     },
     0, 255},
    {"BlendRowMasked24", [](const TRowArgs& r) { BlendRowMasked24(r.out, r.b, r.n, r.mask, r.param); },
     [](const TRowArgs& r) {
       for (int i = 0; i < 3 * r.n; ++i) r.out[i] = RefMasked(r.b[i], r.out[i], r.mask[i / 3], r.param);
     },
     -3, 258},
    // The first n bytes of b are the palette indices.
    {"BlendRowMaskedPaletted",
     [](const TRowArgs& r) { BlendRowMaskedPaletted(r.out, r.b, kPalette.data(), r.n, r.mask, r.param); },
     [](const TRowArgs& r) {
       for (int i = 0; i < 3 * r.n; ++i) {
         const TRgbQuad& p = kPalette[r.b[i / 3]];
         const uint8_t colour[3] = {p.blue, p.green, p.red};
         r.out[i] = RefMasked(colour[i % 3], r.out[i], r.mask[i / 3], r.param);
       }
     },
     -3, 258},
    // The split rule of the paletted level blend; the first n bytes of b are the indices.
    {"BlendRowPaletted apart",
     [](const TRowArgs& r) { BlendRowPaletted(r.out, r.a, r.b, kPalette.data(), r.n, r.param); },
     RefPalettedRow, -3, 258},
    {"BlendRowPaletted in place",
     [](const TRowArgs& r) {
       std::memcpy(r.out, r.a, 3 * size_t(r.n));
       BlendRowPaletted(r.out, r.out, r.b, kPalette.data(), r.n, r.param);
     },
     RefPalettedRow, 0, 255},
    {"AddRow", [](const TRowArgs& r) { AddRow(r.out, r.b, 3 * size_t(r.n), r.param); },
     [](const TRowArgs& r) {
       for (int i = 0; i < 3 * r.n; ++i)
         r.out[i] = uint8_t(std::min(255, r.out[i] + ((r.b[i] * Clamp255(r.param)) >> 8)));
     },
     -3, 258},
};

// Offsets of out, a, b and mask inside their buffers.
const int kOffsets[][4] = {{0, 0, 0, 0}, {5, 0, 1, 3}, {1, 3, 7, 5}, {7, 5, 3, 1}};

std::vector<uint8_t> RandomBytes(std::mt19937& rng, size_t n) {
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = uint8_t(rng());
  return v;
}

// Runs of up to 40 pixels: half of them one value at the keep and copy thresholds, where an
// off-by-one would show and whole steps may keep or copy, the others random bytes.
std::vector<uint8_t> RandomMask(std::mt19937& rng, size_t n) {
  const uint8_t edges[] = {0, 1, 2, 3, 251, 252, 253, 254, 255};
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n;) {
    const size_t run = std::min(n - i, size_t(1 + rng() % 40));
    const bool constant = rng() % 2;
    const uint8_t edge = edges[rng() % std::size(edges)];
    for (size_t end = i + run; i < end; ++i) v[i] = constant ? edge : uint8_t(rng());
  }
  return v;
}

TEST(FastRowsTest, RowsEqualTheRuleAtEveryLengthAndOffset) {
  std::mt19937 rng(2024);
  for (TMaskedPath path : AvailableMaskedPaths()) {
    ASSERT_TRUE(ForceMaskedPath(path)) << SimdPathName(path);
    for (const TRowCase& c : kRowCases) {
      for (int n = 1; n <= 67; ++n) {
        for (const auto& off : kOffsets) {
          const size_t bytes = 3 * size_t(n);
          const std::vector<uint8_t> a = RandomBytes(rng, off[1] + bytes),
                                     b = RandomBytes(rng, off[2] + bytes);
          const std::vector<uint8_t> mask = RandomMask(rng, off[3] + n);
          std::vector<uint8_t> fast = RandomBytes(rng, off[0] + bytes), ref = fast;
          const int param = c.param_lo + int(rng() % unsigned(c.param_hi - c.param_lo + 1));
          c.fast(
              {fast.data() + off[0], a.data() + off[1], b.data() + off[2], mask.data() + off[3], n, param});
          c.reference(
              {ref.data() + off[0], a.data() + off[1], b.data() + off[2], mask.data() + off[3], n, param});
          ASSERT_EQ(fast, ref) << c.name << " path=" << SimdPathName(path) << " n=" << n
                               << " offset=" << off[0] << " param=" << param;
        }
      }
    }
  }
  ForceMaskedPath(AvailableMaskedPaths().back());
}

// Horizontal bilinear resample: x = start + k * step, x0 = x >> 14, f = x & 16383, each
// channel (p[x0] * (16384 - f) + p[x0 + 1] * f) >> 14. Steps from strong shrinking to strong
// stretching, starts anywhere in the first pixels; the row ends just after the last neighbour.
TEST(FastRowsTest, ResampleRow24EqualsTheRuleAtEveryLengthAndOffset) {
  std::mt19937 rng(77);
  const int steps[] = {1, 5000, 8192, 13107, 16383, 16384, 16385, 20480, 40000, 3 * 16384 + 7};
  for (int step : steps) {
    for (int n = 1; n <= 67; ++n) {
      for (const auto& off : kOffsets) {
        const int start = int(rng() % (3 * 16384));
        const int src_pixels = ((start + (n - 1) * step) >> 14) + 2;
        const std::vector<uint8_t> row = RandomBytes(rng, off[1] + 3 * size_t(src_pixels));
        std::vector<uint8_t> fast = RandomBytes(rng, off[0] + 3 * size_t(n)), ref = fast;
        ResampleRow24(fast.data() + off[0], row.data() + off[1], n, start, step);
        const uint8_t* p = row.data() + off[1];
        for (int k = 0; k < n; ++k) {
          const int x = start + k * step, x0 = x >> 14, f = x & 16383;
          for (int c = 0; c < 3; ++c)
            ref[off[0] + 3 * k + c] = uint8_t((p[3 * x0 + c] * (16384 - f) + p[3 * x0 + 3 + c] * f) >> 14);
        }
        ASSERT_EQ(fast, ref) << "step=" << step << " n=" << n << " start=" << start;
      }
    }
  }
}

}  // namespace
}  // namespace sorvin::test
