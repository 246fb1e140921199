/*
 * Mixes rows of colour or mask bytes with integer weights and a shift by 8 in place of a division.
 * A high level or mask value keeps the first source or the destination, and a low one lets the
 * other source through. Pixels are three bytes in blue, green, red order, and 8-bit sources are
 * looked up in a palette as they are blended. The functions hold no state and check no buffer
 * sizes, so callers must pass rows that cover count pixels.
 */
#include "graphics/blend_rows.h"

namespace sorvin {
namespace {

// Shared by BlendRow24 and LerpRows: the weights sum to 257, so the sum fits in 16 bits. The
// in-place and separate forms are split so that the compiler vectorises both without an
// aliasing fallback; callers never pass partly overlapping rows.
void LerpBytesSeparate(uint8_t* __restrict out, const uint8_t* __restrict a, const uint8_t* __restrict b,
                       size_t n, uint16_t wa, uint16_t wb) {
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(static_cast<uint16_t>(a[i] * wa + b[i] * wb) >> 8);
}

// Here out is also the first source, so b alone must stay clear of it.
void LerpBytesInPlace(uint8_t* __restrict out, const uint8_t* __restrict b, size_t n, uint16_t wa, uint16_t wb) {
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(static_cast<uint16_t>(out[i] * wa + b[i] * wb) >> 8);
}

// Only exact equality of out and a selects the in-place form; b must not overlap out in either
// form.
inline void LerpBytes(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t n, uint16_t wa, uint16_t wb) {
  if (out == a) {
    LerpBytesInPlace(out, b, n, wa, wb);
  } else {
    LerpBytesSeparate(out, a, b, n, wa, wb);
  }
}

// a is the destination's weight. With src 200, dst 100 and a 128 the sum is 25800 + 12800, and the
// shift gives 150.
inline uint8_t MaskedChannel(uint8_t src, uint8_t dst, unsigned a) {
  return static_cast<uint8_t>((src * (257 - a) + dst * a) >> 8);
}

}  // namespace

void BlendRow24(uint8_t* out, const uint8_t* a, const uint8_t* b, int count, int level) {
  // A negative count must stop here, because the cast to size_t would make it a huge length.
  if (count <= 0) return;
  int l = ClampLevel(level);
  // Level 255 gives weights 256 and 1, which return a exactly; level 0 gives 1 and 256, which
  // return b exactly.
  LerpBytes(out, a, b, static_cast<size_t>(count) * 3, static_cast<uint16_t>(l + 1), static_cast<uint16_t>(256 - l));
}

void LerpRows(uint8_t* out, const uint8_t* a, const uint8_t* b, int count, int weight) {
  if (count <= 0) return;
  // The weight wraps where a level would be clamped: 256 acts as 0.
  int w = weight & 255;
  LerpBytes(out, a, b, static_cast<size_t>(count), static_cast<uint16_t>(w + 1), static_cast<uint16_t>(256 - w));
}

void BlendRowPaletted(uint8_t* out, const uint8_t* a, const uint8_t* b, const TRgbQuad* palette, int count,
                      int level) {
  unsigned l = static_cast<unsigned>(ClampLevel(level));
  for (int i = 0; i < count; ++i) {
    const TRgbQuad& p = palette[b[i]];
    const uint8_t* s = a + 3 * i;
    uint8_t* o = out + 3 * i;
    uint8_t c0 = p.blue, c1 = p.green, c2 = p.red;
    // Each product is shifted before the addition, so both fractions are lost. Two bytes of 101 at
    // level 127 give 50 + 50 = 100, where BlendRow24 gives 101.
    o[0] = static_cast<uint8_t>(((s[0] * (l + 1)) >> 8) + ((c0 * (256 - l)) >> 8));
    o[1] = static_cast<uint8_t>(((s[1] * (l + 1)) >> 8) + ((c1 * (256 - l)) >> 8));
    o[2] = static_cast<uint8_t>(((s[2] * (l + 1)) >> 8) + ((c2 * (256 - l)) >> 8));
  }
}

void BlendRowMasked24(uint8_t* __restrict dst, const uint8_t* __restrict src, int count,
                      const uint8_t* __restrict mask, int level) {
  // From level 255 on, a would be at least 256 for any mask value, so every pixel would be kept
  // anyway.
  if (level >= 255) return;
  unsigned l = static_cast<unsigned>(ClampLevel(level));
  // Keep and copy are the weights (0, 256) and (256, 0), so one branch-free rule covers all
  // three cases and gives the same bytes.
  for (int i = 0; i < count; ++i) {
    // Mask and level add up: mask 100 at level 50 gives 151, so the destination weighs 151 and the
    // source 106.
    unsigned a = mask[i] + l + 1;
    uint16_t wd = static_cast<uint16_t>(a >= 255 ? 256 : a <= 2 ? 0 : a);
    uint16_t ws = static_cast<uint16_t>(a >= 255 ? 0 : a <= 2 ? 256 : 257 - a);
    for (int k = 0; k < 3; ++k) {
      dst[3 * i + k] = static_cast<uint8_t>(static_cast<uint16_t>(src[3 * i + k] * ws + dst[3 * i + k] * wd) >> 8);
    }
  }
}

void BlendRowMaskedPaletted(uint8_t* dst, const uint8_t* src, const TRgbQuad* palette, int count,
                            const uint8_t* mask, int level) {
  if (level >= 255) return;
  unsigned l = static_cast<unsigned>(ClampLevel(level));
  for (int i = 0; i < count; ++i) {
    unsigned a = mask[i] + l + 1;
    uint8_t* d = dst + 3 * i;
    const TRgbQuad& p = palette[src[i]];
    // The same limits as in BlendRowMasked24, taken as branches, so kept pixels are not written at
    // all.
    if (a >= 255) continue;
    if (a <= 2) {
      d[0] = p.blue, d[1] = p.green, d[2] = p.red;
      continue;
    }
    d[0] = MaskedChannel(p.blue, d[0], a);
    d[1] = MaskedChannel(p.green, d[1], a);
    d[2] = MaskedChannel(p.red, d[2], a);
  }
}

void FillRowThroughMask(uint8_t* dst, const uint8_t* coverage, int count, uint32_t colour) {
  // Bits 16 to 23 go to the first byte, which is blue in a pixel, so 0x0000FF paints red. The top
  // eight bits are ignored.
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

// A mask byte of 255 multiplies by 256 and leaves the value alone, 0 clears it, and 127 halves 128
// to 64.
void MultiplyMaskRow(uint8_t* dst_mask, const uint8_t* mask, int count) {
  for (int i = 0; i < count; ++i) dst_mask[i] = static_cast<uint8_t>((dst_mask[i] * (mask[i] + 1u)) >> 8);
}

}  // namespace sorvin
