// Row scalers of the scaled copies: 8-bit bilinear resampling and nearest-neighbour error
// counters.
#include "graphics/scale/scaled_copy.h"

namespace sorvin {
namespace {

// Shrink: e = m / 2; per source pixel e -= n, and when e < 0 that pixel is output and e += m.
template <class Put>
void Shrink(int n, int m, Put put) {
  int e = m / 2, out = 0;
  for (int i = 0; i < m && out < n; ++i) {
    e -= n;
    if (e < 0) {
      put(out++, i);
      e += m;
    }
  }
}

// Stretch: output 0 is pixel 0; per further output e -= m, and when e < 0 the source advances.
template <class Put>
void Stretch(int n, int m, Put put) {
  if (n <= 0 || m <= 0) return;
  int e = n - 1, i = 0;
  put(0, 0);
  for (int k = 1; k < n; ++k) {
    e -= m;
    if (e < 0) {
      e += n;
      if (i + 1 < m) ++i;
    }
    put(k, i);
  }
}

inline void PutPaletted(uint8_t* out, int k, const TRgbQuad& p) {
  out[3 * k] = p.blue, out[3 * k + 1] = p.green, out[3 * k + 2] = p.red;
}

inline void Put24(uint8_t* out, int k, const uint8_t* src, int i) {
  out[3 * k] = src[3 * i], out[3 * k + 1] = src[3 * i + 1], out[3 * k + 2] = src[3 * i + 2];
}

}  // namespace

void ResampleRow8(uint8_t* out, const uint8_t* row, int count, int32_t start, int32_t step) {
  int32_t x = start;
  for (int k = 0; k < count; ++k, x += step) {
    const uint8_t* p = row + (x >> 14);
    const uint32_t f = x & 16383;
    out[k] = static_cast<uint8_t>((p[0] * (16384 - f) + p[1] * f) >> 14);
  }
}

void ShrinkRow8(uint8_t* out, int n, const uint8_t* src, int m) {
  Shrink(n, m, [&](int k, int i) { out[k] = src[i]; });
}
void StretchRow8(uint8_t* out, int n, const uint8_t* src, int m) {
  Stretch(n, m, [&](int k, int i) { out[k] = src[i]; });
}
void ShrinkRowPaletted(uint8_t* out, int n, const uint8_t* src, int m, const TRgbQuad* palette) {
  Shrink(n, m, [&](int k, int i) { PutPaletted(out, k, palette[src[i]]); });
}
void StretchRowPaletted(uint8_t* out, int n, const uint8_t* src, int m, const TRgbQuad* palette) {
  Stretch(n, m, [&](int k, int i) { PutPaletted(out, k, palette[src[i]]); });
}
void ShrinkRow24(uint8_t* out, int n, const uint8_t* src, int m) {
  Shrink(n, m, [&](int k, int i) { Put24(out, k, src, i); });
}
void StretchRow24(uint8_t* out, int n, const uint8_t* src, int m) {
  Stretch(n, m, [&](int k, int i) { Put24(out, k, src, i); });
}

}  // namespace sorvin
