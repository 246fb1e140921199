#include "graphics/blit/blend_rows.h"

namespace sorvin {
namespace {

// Shared by BlendRow24 and LerpRows: the weights sum to 257, so the sum fits in 16 bits. The
// in-place and separate forms are split so that the compiler vectorises both without an
// aliasing fallback; callers never pass partly overlapping rows.
inline __attribute__((always_inline)) void LerpBytesSeparate(uint8_t* __restrict out,
                                                             const uint8_t* __restrict a,
                                                             const uint8_t* __restrict b, size_t n,
                                                             uint16_t wa, uint16_t wb) {
  for (size_t i = 0; i < n; ++i)
    out[i] = static_cast<uint8_t>(static_cast<uint16_t>(a[i] * wa + b[i] * wb) >> 8);
}

inline __attribute__((always_inline)) void LerpBytesInPlace(uint8_t* __restrict out,
                                                            const uint8_t* __restrict b, size_t n,
                                                            uint16_t wa, uint16_t wb) {
  for (size_t i = 0; i < n; ++i)
    out[i] = static_cast<uint8_t>(static_cast<uint16_t>(out[i] * wa + b[i] * wb) >> 8);
}

inline __attribute__((always_inline)) void LerpBytes(uint8_t* out, const uint8_t* a, const uint8_t* b,
                                                     size_t n, uint16_t wa, uint16_t wb) {
  if (out == a) {
    LerpBytesInPlace(out, b, n, wa, wb);
  } else {
    LerpBytesSeparate(out, a, b, n, wa, wb);
  }
}

}  // namespace

void BlendRow24(uint8_t* out, const uint8_t* a, const uint8_t* b, int count, int level) {
  if (count <= 0) return;
  int l = ClampLevel(level);
  LerpBytes(out, a, b, static_cast<size_t>(count) * 3, static_cast<uint16_t>(l + 1),
            static_cast<uint16_t>(256 - l));
}

void LerpRows(uint8_t* out, const uint8_t* a, const uint8_t* b, int count, int weight) {
  if (count <= 0) return;
  int w = weight & 255;
  LerpBytes(out, a, b, static_cast<size_t>(count), static_cast<uint16_t>(w + 1),
            static_cast<uint16_t>(256 - w));
}

#if defined(__SSE2__)
__attribute__((target("avx2"))) void LerpRowsAvx2(uint8_t* out, const uint8_t* a, const uint8_t* b, int count,
                                                  int weight) {
  if (count <= 0) return;
  int w = weight & 255;
  LerpBytes(out, a, b, static_cast<size_t>(count), static_cast<uint16_t>(w + 1),
            static_cast<uint16_t>(256 - w));
}
#endif

void BlendRowPaletted(uint8_t* out, const uint8_t* a, const uint8_t* b, const TRgbQuad* palette, int count,
                      int level) {
  unsigned l = static_cast<unsigned>(ClampLevel(level));
  for (int i = 0; i < count; ++i) {
    const TRgbQuad& p = palette[b[i]];
    const uint8_t* s = a + 3 * i;
    uint8_t* o = out + 3 * i;
    uint8_t c0 = p.blue, c1 = p.green, c2 = p.red;
    o[0] = static_cast<uint8_t>(((s[0] * (l + 1)) >> 8) + ((c0 * (256 - l)) >> 8));
    o[1] = static_cast<uint8_t>(((s[1] * (l + 1)) >> 8) + ((c1 * (256 - l)) >> 8));
    o[2] = static_cast<uint8_t>(((s[2] * (l + 1)) >> 8) + ((c2 * (256 - l)) >> 8));
  }
}

void FillRowThroughMask(uint8_t* dst, const uint8_t* coverage, int count, uint32_t colour) {
  const uint8_t c[3] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                        static_cast<uint8_t>(colour)};
  for (int i = 0; i < count; ++i) {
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
