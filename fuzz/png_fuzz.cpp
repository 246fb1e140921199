// The PNG reader (libpng under the engine's limits) on the bytes of one file.
#include "fuzz/fuzz_support.h"
#include "graphics/image_bytes.h"

using namespace sorvin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDecodedImage image;
  fuzz::RunInput([&] {
    DecodePngBytes(std::string_view(reinterpret_cast<const char*>(data), size), image);
    fuzz::CheckPage(image.Colour());
    fuzz::CheckPage(image.Plane8());
  });
  image.ClearPages();
  return 0;
}
