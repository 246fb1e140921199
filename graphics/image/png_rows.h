// libpng's side of the PNG reader. libpng reports errors by longjmp, so everything here keeps
// only trivially destructible locals; the caller owns every buffer and page.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>

#include "graphics/pages/page.h"

namespace sorvin {

// How one pixel of a row is laid out and what tRNS says about it.
struct TPngPixelFormat {
  int bits = 24;        // 8 grey or palette, 16 grey+alpha, 24 RGB, 32 RGBA
  bool colour = false;  // RGB, RGBA or palette
  bool has_trns = false;
  uint8_t palette[256][3] = {};  // B, G, R; entries past PLTE stay 0
  uint8_t alpha[256] = {};
  int num_trans = 0;
  uint8_t trns_b = 0, trns_g = 0, trns_r = 0, trns_grey = 0;
};

struct TPngJob {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour_type = 0, interlace = 0;
};

// png_read_info and png_get_IHDR; false when libpng reported an error.
bool ReadPngHeader(TPngJob* job);
// Palette and tRNS into the format; false on a libpng error.
bool ReadPngTransparency(TPngJob* job, TPngPixelFormat* f);
// All rows into the pages (mask may be null when the file has no transparency); row holds one
// row of the file. False on a libpng error.
bool ReadPngRows(TPngJob* job, const TPngPixelFormat* f, TPage* colour, TPage* mask, uint8_t* row);

}  // namespace sorvin
