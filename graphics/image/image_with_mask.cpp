// A picture together with its mask image, as an unpack draws them.
#include "graphics/image/image_cache.h"
#include "graphics/image/image_names.h"
#include "graphics/pages/page_store.h"

namespace sorvin {

TImageWithMask LoadImageWithMask(std::string_view file, bool with_mask) {
  TImageWithMask out;
  std::string mask_file;
  if (with_mask && ResolveImageName(MaskImageName(file), mask_file) == 0) out.mask = LoadImageCopy(mask_file);
  out.picture = LoadImageShared(file);
  return out;
}

void FreeImageWithMask(TImageWithMask& image) {
  FreePage(image.picture, false);
  FreePage(image.mask, false);
  image = TImageWithMask{};
}

}  // namespace sorvin
