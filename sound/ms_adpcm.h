// Microsoft ADPCM blocks to 16-bit PCM.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/wave_format.h"

namespace sorvin {

// The samples per block and coefficient pairs of an MS ADPCM format; false when the format's
// extra bytes do not hold them or they cannot be decoded (no pairs, fewer than 2 samples).
struct TAdpcmLayout {
  uint32_t samples_per_block = 0;
  uint32_t coefficient_count = 0;
  const uint8_t* coefficients = nullptr;  // pairs of signed 16-bit numbers, in the format's bytes
};
bool ReadAdpcmLayout(const TWaveFormat& format, TAdpcmLayout* out);

// Decodes whole blocks of `in` into out (at most out_bytes); the bytes of PCM written, 0 on a
// bad block header or a bad format. Never writes more than 4 × in_bytes.
size_t DecodeMsAdpcm(const TWaveFormat& format, const uint8_t* in, size_t in_bytes, uint8_t* out,
                     size_t out_bytes);

}  // namespace sorvin
