// Per-byte tone changes of a 24-bit rectangle or an 8-bit palette: multiply, invert, sepia.
#include "graphics/blit/blitters.h"
#include "graphics/pages/page_clip.h"

namespace sorvin {
namespace {

// Recolours pixels in place. Each operation hands ForEachRow24 a row function, which receives the
// row's first byte and a length in bytes, not pixels. Sepia on an 8-bit page runs SepiaPixel over
// the palette instead. Colours are split high byte first, to match the blue, green, red byte
// order.
void SepiaPixel(uint8_t* bgr, const int dark[3], const int light[3], int keep) {
  const int l = bgr[0] + 4 * bgr[1] + 2 * bgr[2] + 1;
  // The weights sum to 2049, so m never exceeds 255; white has l = 1786, so dark 0 and light 255
  // give 222.
  const int a = 2049 - l;
  for (int i = 0; i < 3; ++i) {
    const int m = (a * dark[i] + l * light[i]) >> 11;
    bgr[i] = static_cast<uint8_t>(keep ? (keep * bgr[i] + m * (257 - keep)) / 256 : m);
  }
}

template <class RowOp>
void ForEachRow24(TPage* page, const TPageRect& r, RowOp op) {
  if (page->is8 || !RectInsidePage(page, r)) return;
  for (int y = r.y; y < r.y + r.h; ++y) op(page->Row(y) + 3 * static_cast<size_t>(r.x), 3 * r.w);
}

}  // namespace

void MultiplyPageRect(TPage* page, const TPageRect& r, uint32_t colour) {
  // With the 1 added, 255 leaves a byte unchanged and 0 still clears it.
  const unsigned k[3] = {(colour >> 16 & 255) + 1, (colour >> 8 & 255) + 1, (colour & 255) + 1};
  ForEachRow24(page, r, [&](uint8_t* q, int n) {
    for (int i = 0; i < n; i += 3)  // a pixel at a time: no modulo per byte
      for (int c = 0; c < 3; ++c) q[i + c] = static_cast<uint8_t>((q[i + c] * k[c]) >> 8);
  });
}

void InvertPageRect(TPage* page, const TPageRect& r) {
  ForEachRow24(page, r, [](uint8_t* q, int n) {
    for (int i = 0; i < n; ++i) q[i] = static_cast<uint8_t>(255 - q[i]);
  });
}

void SepiaPageRect(TPage* page, const TPageRect& r, uint32_t dark, uint32_t light, int keep) {
  const int c1[3] = {int(dark >> 16 & 255), int(dark >> 8 & 255), int(dark & 255)};
  const int c2[3] = {int(light >> 16 & 255), int(light >> 8 & 255), int(light & 255)};
  if (page->is8) {
    // SepiaPixel reaches green and red from blue's address, so the three must stay adjacent.
    for (int i = 0; i < 256; ++i) SepiaPixel(&page->palette[i].blue, c1, c2, keep);
    return;
  }
  ForEachRow24(page, r, [&](uint8_t* q, int n) {
    for (int i = 0; i < n; i += 3) SepiaPixel(q + i, c1, c2, keep);
  });
}

}  // namespace sorvin
