// Difference images as a script loads them: a ".qvt" difference image and the bases it may
// name sit in a folder data set, and loading it through the image cache completes it from its
// base chain (which may be damaged, missing or lead back to itself).
#include "fuzz/fuzz_support.h"
#include "fuzz/seed_names.h"
#include "graphics/image_cache.h"
#include "graphics/image_decoders.h"
#include "graphics/page_store.h"
#include "host/file_layer.h"
#include "tests/support/kept_inputs.h"

using namespace sorvin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitFuzzProcess();
  SetImageKey(test::kKeptInputImageKey);
  // The files keep their names, so the set is indexed once and only their contents change.
  for (const char* name : test::kDifferenceInputFiles) fuzz::WriteGameFile(std::string("data/") + name, "");
  if (RegisterArchiveSource("data", false) != 0) __builtin_trap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> files = test::SplitInput(
      std::string_view(reinterpret_cast<const char*>(data), size), std::size(test::kDifferenceInputFiles));
  for (size_t k = 0; k < files.size(); ++k) {
    fuzz::WriteGameFile(std::string("data/") + test::kDifferenceInputFiles[k], files[k]);
  }
  fuzz::RunInput([] {
    TPage* page = LoadImageCopy(test::kDifferenceInputFiles[0]);
    fuzz::CheckPage(page);
    FreePage(page, true);
  });
  ResetImageCacheForTesting();
  FreeAllPages();
  ResetImageDecodersForTesting();
  return 0;
}
