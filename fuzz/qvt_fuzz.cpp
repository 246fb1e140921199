// The ".qvt" reader on the bytes of one file: plain, difference-image and scrambled forms (the
// key of the scrambled seeds is set).
#include "fuzz/fuzz_support.h"
#include "fuzz/seed_names.h"
#include "graphics/image_bytes.h"
#include "graphics/image_decoders.h"
#include "graphics/page_store.h"
#include "tests/support/kept_inputs.h"

using namespace sorvin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitFuzzProcess();
  SetImageKey(test::kKeptInputImageKey);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    std::string base;
    TPage* page = DecodeQvtBytes(std::string_view(reinterpret_cast<const char*>(data), size), &base);
    if (base.size() > 259) __builtin_trap();
    fuzz::CheckPage(page);
    FreePage(page, true);
  });
  return 0;
}
