// The BMP reader on the bytes of one file: a colour page, an 8-bit page or the mask plane.
#include "fuzz/fuzz_support.h"
#include "graphics/image_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sorvin::fuzz::FuzzDecodedImage(
      data, size, [](std::string_view b, sorvin::TDecodedImage& out) { sorvin::DecodeBmpBytes(b, out); });
  return 0;
}
