// The PNG reader (libpng under the engine's limits) on the bytes of one file.
#include "fuzz/fuzz_support.h"
#include "graphics/image_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sorvin::fuzz::FuzzDecodedImage(
      data, size, [](std::string_view b, sorvin::TDecodedImage& out) { sorvin::DecodePngBytes(b, out); });
  return 0;
}
