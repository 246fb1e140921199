// The ".qv8" reader on the bytes of one file.
#include "fuzz/fuzz_support.h"
#include "graphics/image/image_bytes.h"
#include "graphics/pages/page_store.h"

using namespace sorvin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    TPage* page = DecodeQv8Bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::CheckPage(page);
    FreePage(page, true);
  });
  return 0;
}
