// The LZ stream of the ".qvt" (3-byte pixels) and ".qv8" (1-byte pixels) formats.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sorvin {

struct TQvOffset {
  int8_t dx, dy;
};

struct TQvCodec {
  int unit;         // bytes a pixel
  int index_shift;  // copy code: index = (b >> index_shift) & index_mask
  int index_mask;
  int count_mask;  // count = (b & count_mask) + count_base; all bits set: u16 + long_base
  int count_base;
  int long_base;
  const TQvOffset* offsets;
};

extern const TQvCodec kQvtCodec;
extern const TQvCodec kQv8Codec;

// Decodes data into out, a zeroed packed picture of `out_size` bytes with rows of `width`
// pixels. Stops at the end of the picture, at a code that needs bytes past the data, and at a
// copy from before the first pixel; copy sources not yet written read as 0. Returns the bytes
// written.
size_t DecodeQvLz(const TQvCodec& codec, const uint8_t* data, size_t size, uint8_t* out, size_t out_size,
                  int64_t width);

// Moves packed rows of row_bytes to rows of stride bytes in place, last row first, and clears
// the padding.
void SpreadPackedRows(uint8_t* bits, int64_t rows, size_t row_bytes, size_t stride);

}  // namespace sorvin
