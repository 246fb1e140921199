// Internal to the blitters: the byte lerp loop that the level blends and the scaled copies
// share, inlined into each instruction-set build of them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sorvin {

// Shared by the level blend and LerpRows: the weights sum to 257, so the sum fits in 16 bits. The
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

}  // namespace sorvin
