/*
 * Runs byte-wise mixes over single rows: two sources by a weight, a flat colour through coverage,
 * and one mask through another. The weighted mix exists twice with the same arithmetic, once for
 * the baseline processor and once for AVX2, so a change to one must be made in the other.
 */
#include "graphics/blit/blend_rows.h"

#include "graphics/blit/lerp_bytes.h"

namespace sorvin {
void LerpRows(uint8_t* out, const uint8_t* a, const uint8_t* b, int count, int weight) {
  if (count <= 0) return;
  int w = weight & 255;
  LerpBytes(out, a, b, static_cast<size_t>(count), static_cast<uint16_t>(w + 1),
            static_cast<uint16_t>(256 - w));
}

#if defined(__SSE2__)
// The attribute applies AVX2 to this function alone; the rest of the file still runs on processors
// without it.
__attribute__((target("avx2"))) void LerpRowsAvx2(uint8_t* out, const uint8_t* a, const uint8_t* b, int count,
                                                  int weight) {
  if (count <= 0) return;
  int w = weight & 255;
  LerpBytes(out, a, b, static_cast<size_t>(count), static_cast<uint16_t>(w + 1),
            static_cast<uint16_t>(256 - w));
}
#endif

void FillRowThroughMask(uint8_t* dst, const uint8_t* coverage, int count, uint32_t colour) {
  const uint8_t c[3] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                        static_cast<uint8_t>(colour)};
  for (int i = 0; i < count; ++i) {
    // With coverage 127, a zero byte painted with 255 becomes (255 * 129) >> 8 = 128.
    unsigned m = coverage[i];
    uint8_t* d = dst + 3 * i;
    if (m >= 254) continue;
    for (int k = 0; k < 3; ++k) {
      d[k] = m <= 1 ? c[k] : static_cast<uint8_t>((d[k] * (m + 1) + c[k] * (256 - m)) >> 8);
    }
  }
}

void MultiplyMaskRow(uint8_t* dst_mask, const uint8_t* mask, int count) {
  for (int i = 0; i < count; ++i) dst_mask[i] = static_cast<uint8_t>((dst_mask[i] * (mask[i] + 1u)) >> 8);
}

}  // namespace sorvin
