// The picture a character is drawn into at the drawing factor (255 paper, 0 ink), and the two
// ways its rows reach the coverage page: copied at factor 1, filtered 4 x 4 at factor 4.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sorvin {

struct TGlyphPage {
  std::vector<uint8_t> bits;
  int32_t width = 0;
  int32_t height = 0;

  void Resize(int32_t w, int32_t h);
  void Clear() { bits.assign(bits.size(), 255); }
  // Outside the picture reads as paper, so a glyph wider than the page never reads past it.
  uint8_t At(int64_t x, int64_t y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? 255 : bits[static_cast<size_t>(y * width + x)];
  }
};

// Output row r, n pixels: pixel k is the 4 x 4 block of rows 4r..4r+3 and columns x0+4k..x0+4k+3,
// its 16 samples plus the 4 centre samples once more, divided by 20 (truncated).
void FilterGlyphRow(const TGlyphPage& g, int64_t x0, int32_t r, int32_t n, uint8_t* out);
// Factor 1: n samples of row r from column x0.
void CopyGlyphRow(const TGlyphPage& g, int64_t x0, int32_t r, int32_t n, uint8_t* out);

}  // namespace sorvin
