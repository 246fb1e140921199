/*
 * Expands a compressed picture into packed rows, then widens them to the page stride. DecodeQvLz
 * takes the first pixel as it stands, then reads codes that either bring literal pixels or repeat
 * pixels of the output. The codec supplies pixel size, bit fields and offset table, so one loop
 * serves both formats. SpreadPackedRows has to run afterwards, because copy sources are computed
 * for rows without padding.
 */
#include "graphics/image/qv_lz.h"

#include <cstring>

namespace sorvin {
namespace {

constexpr TQvOffset kQvtOffsets[32] = {
    {-1, 0}, {-2, 0}, {-3, 0}, {-4, 0},  {-5, 0},  {-6, 0},             //
    {3, -1}, {2, -1}, {1, -1}, {0, -1},  {-1, -1}, {-2, -1}, {-3, -1},  //
    {3, -2}, {2, -2}, {1, -2}, {0, -2},  {-1, -2}, {-2, -2}, {-3, -2},  //
    {3, -3}, {2, -3}, {1, -3}, {0, -3},  {-1, -3}, {-2, -3}, {-3, -3},  //
    {2, -4}, {1, -4}, {0, -4}, {-1, -4}, {-2, -4},
};

constexpr TQvOffset kQv8Offsets[16] = {
    {-1, 0}, {-2, 0}, {-3, 0}, {-4, 0},                                 //
    {3, -1}, {2, -1}, {1, -1}, {0, -1},  {-1, -1}, {-2, -1}, {-3, -1},  //
    {2, -2}, {1, -2}, {0, -2}, {-1, -2}, {-2, -2},
};

}  // namespace

const TQvCodec kQvtCodec{3, 2, 31, 3, 1, 4, kQvtOffsets};
const TQvCodec kQv8Codec{1, 3, 15, 7, 3, 10, kQv8Offsets};

size_t DecodeQvLz(const TQvCodec& c, const uint8_t* data, size_t size, uint8_t* out, size_t out_size,
                  int64_t width) {
  const size_t unit = static_cast<size_t>(c.unit);
  if (size < unit || out_size < unit) return 0;
  std::memcpy(out, data, unit);
  size_t pos = unit;
  size_t in = unit;
  while (pos < out_size && in < size) {
    const unsigned b = data[in++];
    size_t count;
    bool copy = b >= 0x80;
    if (copy) {
      // With kQvtCodec, 0x85 gives count (0x85 & 3) + 1 = 2 and index (0x85 >> 2) & 31 = 1, the
      // offset {-2, 0}.
      count = (b & c.count_mask) + c.count_base;
      if ((b & c.count_mask) == static_cast<unsigned>(c.count_mask)) {
        if (size - in < 2) break;
        count = static_cast<size_t>(data[in] | data[in + 1] << 8) + c.long_base;
        in += 2;
      }
    } else {
      count = b + 1;
      if (b == 0x7F) {
        if (size - in < 2) break;
        count = static_cast<size_t>(data[in] | data[in + 1] << 8) + 128;
        in += 2;
      }
    }
    size_t bytes = count * unit;
    if (bytes > out_size - pos) bytes = out_size - pos;  // cut at the end of the picture
    if (!copy) {
      // Tested after the cut, so only bytes that fit the picture must be present; a run short of
      // data is dropped whole.
      if (bytes > size - in) break;
      std::memcpy(out + pos, data + in, bytes);
      in += bytes;
      pos += bytes;
      continue;
    }
    const TQvOffset o = c.offsets[(b >> c.index_shift) & c.index_mask];
    // At pos 600, width 100 and 3-byte pixels, {1, -1} gives 600 + (1 - 100) * 3 = 303.
    const int64_t src = static_cast<int64_t>(pos) + (o.dx + o.dy * width) * static_cast<int64_t>(unit);
    if (src < 0) break;
    const size_t from = static_cast<size_t>(src);
    if (from + bytes <= pos) {
      std::memcpy(out + pos, out + from, bytes);
    } else {
      // Overlapping copies repeat what was just written. A source at or past the write position
      // (a forward reference on a narrow picture) reads the zeroed bytes not yet written, and
      // never anything past the end of the picture.
      for (size_t i = 0; i < bytes; ++i) {
        size_t s = from + i;
        out[pos + i] = s < out_size ? out[s] : 0;
      }
    }
    pos += bytes;
  }
  return pos;
}

void SpreadPackedRows(uint8_t* bits, int64_t rows, size_t row_bytes, size_t stride) {
  if (stride == row_bytes) return;
  // Going upwards, a row overwrites only itself or rows already moved: with 9-byte rows and stride
  // 12, row 2 goes from 18 to 24 before row 1 goes from 9 to 12. The stride must not be below
  // row_bytes.
  for (int64_t y = rows - 1; y >= 0; --y) {
    uint8_t* to = bits + static_cast<size_t>(y) * stride;
    std::memmove(to, bits + static_cast<size_t>(y) * row_bytes, row_bytes);
    std::memset(to + row_bytes, 0, stride - row_bytes);
  }
}

}  // namespace sorvin
