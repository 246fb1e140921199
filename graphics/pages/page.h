// The off-screen picture every drawing operation works on, and its rectangle type.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/handle_table.h"

namespace sorvin {

// {x, y, w, h}, four signed 32-bit integers, as scripts pass them.
struct TPageRect {
  int32_t x, y, w, h;
  bool operator==(const TPageRect&) const = default;
};

// The 40-byte header the capture writer and the presenter describe a page with.
struct TBitmapInfoHeader {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;  // minus the height: rows are top-down
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};
static_assert(sizeof(TBitmapInfoHeader) == 40);

struct TRgbQuad {
  uint8_t blue, green, red, reserved;
};

// Header followed by the palette, laid out as one block for writers that need both.
struct TBitmapInfo {
  TBitmapInfoHeader header;
  TRgbQuad colors[256];
};

// Created and freed only by the page store. Pixels: 24-bit rows are B, G, R bytes; 8-bit rows
// are palette indices. Row y starts at bits + y * stride.
struct TPage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
  int32_t keep = 0;
  int32_t is8 = 0;
  int32_t ownsMask = 0;
  int32_t drawMode = 0;  // 0 normal, 1 additive
  THandle mask = 0;      // resolved on use through GetMaskPage, so a freed mask is never reached
  TBitmapInfo info{};
  TRgbQuad* palette = nullptr;  // info.colors for 8-bit pages, null for 24-bit ones
  uint8_t* bits = nullptr;
  THandle handle = 0;

  uint8_t* Row(int32_t y) const { return bits + static_cast<size_t>(y) * static_cast<size_t>(stride); }
  int BytesPerPixel() const { return is8 ? 1 : 3; }
};

}  // namespace sorvin
