// A rasterizer whose glyphs are known exactly: every character is a solid box as wide as its
// advance (the font width for a one-byte character, twice it for a two-byte one) and as tall
// as the cell; a space draws nothing. Draw calls are counted per character.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "graphics/text/font_rasterizer.h"

namespace sorvin::test {

struct FakeFontLog {
  std::map<uint32_t, int> draws;
  std::string last_face;
  int32_t last_height = 0, last_width = 0;
  int creates = 0;
};

class FakeFont : public IFont {
 public:
  FakeFont(FakeFontLog& log, int32_t height, int32_t width) : log_(log), height_(height), width_(width) {}
  int32_t Extent(uint32_t code) override { return code < 0x100 ? width_ : 2 * width_; }
  void Draw(uint32_t code, uint8_t* bits, int32_t w, int32_t h, int32_t stride, int32_t x,
            int32_t y) override {
    ++log_.draws[code];
    if (code == ' ') return;
    const int32_t adv = Extent(code);
    for (int32_t r = y; r < y + height_; ++r)
      for (int32_t c = x - (adv + 1) / 2; c < x - (adv + 1) / 2 + adv; ++c)
        if (r >= 0 && r < h && c >= 0 && c < w) bits[r * stride + c] = 0;
  }

 private:
  FakeFontLog& log_;
  int32_t height_, width_;
};

class FakeRasterizer : public IFontRasterizer {
 public:
  std::unique_ptr<IFont> Create(std::string_view face, int32_t height, int32_t width) override {
    ++log.creates;
    log.last_face = std::string(face);
    log.last_height = height;
    log.last_width = width;
    return std::make_unique<FakeFont>(log, height, width);
  }
  FakeFontLog log;
};

}  // namespace sorvin::test
