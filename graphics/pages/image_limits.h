// The one size cap for every picture: the page store, the decoders and the scaled copies all
// refuse sizes beyond it, so no size product can overflow or exhaust memory on a bad value.
#pragma once

#include <cstdint>

namespace sorvin {

constexpr int64_t kMaxImageSide = 16384;
constexpr int64_t kMaxImageBytes = int64_t{1} << 28;  // 256 MiB: 8192 x 8192 x 3 fits

// Row bytes rounded up to 4, as the page rows are laid out.
constexpr int64_t PageStride(int64_t width, int bytes_per_pixel) {
  return (width * bytes_per_pixel + 3) & ~int64_t{3};
}

// True when a width x height picture of the given depth fits under the cap (both sides >= 1).
constexpr bool ImageSizeAllowed(int64_t width, int64_t height, int bytes_per_pixel) {
  return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
         PageStride(width, bytes_per_pixel) * height <= kMaxImageBytes;
}

}  // namespace sorvin
