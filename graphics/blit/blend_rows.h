// Row routines of the blitters and scaled copies. Plain loops over bytes written so that the
// compiler vectorises them; every product fits 16 bits, so the vector form equals the rule.
// Levels and masks: 0 means the source covers, 255 the destination stays.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/pages/page.h"

namespace sorvin {

// out = (a * (L + 1) + b * (256 - L)) >> 8 per byte over count pixels; out may be a. L is
// clamped to 0..255.
void BlendRow24(uint8_t* out, const uint8_t* a, const uint8_t* b, int count, int level);
// Split form for 8-bit sources b through the palette: ((a*(L+1)) >> 8) + ((P.c*(256-L)) >> 8).
void BlendRowPaletted(uint8_t* out, const uint8_t* a, const uint8_t* b, const TRgbQuad* palette, int count,
                      int level);
// The source side of the split form for one palette and level, (P.c*(256-L)) >> 8 as whole
// pixels, made once for a rectangle so that its rows only add one table pixel per index.
struct TPalettedBlend {
  uint8_t pixels[256][4];  // B, G, R and a zero
  uint16_t keep;           // L + 1
};
void PreparePalettedBlend(TPalettedBlend* prepared, const TRgbQuad* palette, int level);
// BlendRowPaletted with the table made beforehand.
void BlendRowPrepared(uint8_t* out, const uint8_t* a, const uint8_t* b, const TPalettedBlend& prepared,
                      int count);
// a = m + L + 1: a >= 255 keeps, a <= 2 copies, else (src * (257 - a) + dst * a) >> 8.
void BlendRowMasked24(uint8_t* dst, const uint8_t* src, int count, const uint8_t* mask, int level);
void BlendRowMaskedPaletted(uint8_t* dst, const uint8_t* src, const TRgbQuad* palette, int count,
                            const uint8_t* mask, int level);
// Coverage m: m >= 254 keeps, m <= 1 gives the colour, else (dst*(m+1) + C*(256-m)) >> 8.
void FillRowThroughMask(uint8_t* dst, const uint8_t* coverage, int count, uint32_t colour);
// out = (a * (w + 1) + b * (256 - w)) >> 8 over count bytes; out may be a. w in 0..255.
void LerpRows(uint8_t* out, const uint8_t* a, const uint8_t* b, int count, int weight);
// The same loop built for AVX2; only for processors that have it.
void LerpRowsAvx2(uint8_t* out, const uint8_t* a, const uint8_t* b, int count, int weight);
// dst = min(255, dst + ((src * k) >> 8)) over `bytes` bytes; k is clamped to 0..255.
void AddRow(uint8_t* dst, const uint8_t* src, size_t bytes, int k);
// dm = (dm * (m + 1)) >> 8 over count bytes: a destination mask seen through a source mask.
void MultiplyMaskRow(uint8_t* dst_mask, const uint8_t* mask, int count);

inline int ClampLevel(int level) { return level < 0 ? 0 : level > 255 ? 255 : level; }

}  // namespace sorvin
