// Difference images as a script loads them: a ".qvt" difference image and the bases it may
// name sit in a folder data set, and loading it through the image cache completes it from its
// base chain (which may be damaged, missing or lead back to itself).
#include "fuzz/fuzz_support.h"
#include "fuzz/seed_names.h"
#include "graphics/image_cache.h"
#include "graphics/image_decoders.h"
#include "graphics/page_store.h"
#include "host/file_layer.h"

using namespace sorvin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitFuzzProcess();
  SetImageKey(fuzz::kImageKey);
  // The files keep their names, so the set is indexed once and only their contents change.
  for (const char* name : fuzz::kDifferenceFiles) fuzz::WriteGameFile(std::string("data/") + name, "");
  if (RegisterArchiveSource("data", false) != 0) __builtin_trap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string_view> files = fuzz::SplitInput(data, size, std::size(fuzz::kDifferenceFiles));
  for (size_t k = 0; k < files.size(); ++k) {
    fuzz::WriteGameFile(std::string("data/") + fuzz::kDifferenceFiles[k], files[k]);
  }
  fuzz::RunInput([] {
    TPage* page = LoadImageCopy(fuzz::kDifferenceFiles[0]);
    fuzz::CheckPage(page);
    FreePage(page, true);
  });
  ResetImageCacheForTesting();
  FreeAllPages();
  ResetImageDecodersForTesting();
  return 0;
}
