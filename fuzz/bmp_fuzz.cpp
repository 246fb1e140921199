// The BMP reader on the bytes of one file: a colour page, an 8-bit page or the mask plane.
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
    DecodeBmpBytes(std::string_view(reinterpret_cast<const char*>(data), size), image);
    fuzz::CheckPage(image.Colour());
    fuzz::CheckPage(image.Plane8());
  });
  image.ClearPages();
  return 0;
}
