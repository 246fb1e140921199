/*
 * Frees a reader's kept pages and makes separate page copies, which a later ClearPages does not
 * touch.
 */
#include "graphics/decoded_image.h"

#include <cstring>

namespace sorvin {

void TDecodedImage::ClearPages() {
  FreePage(Colour(), true);
  FreePage(Plane8(), true);
  // Zeroed so that a second call does not look up handles already freed.
  colour = 0;
  plane8 = 0;
}

TPage* CopyPagePixels(const TPage* page, bool keep) {
  if (!page) return nullptr;
  TPage* copy = page->is8 ? CreatePage8Raw(page->width, page->height, keep)
                          : CreatePage24Raw(page->width, page->height, keep);
  if (!copy) return nullptr;
  if (page->is8) std::memcpy(copy->palette, page->palette, sizeof(TRgbQuad) * 256);
  // One block, padding included: this relies on the copy having the source's stride.
  std::memcpy(copy->bits, page->bits, static_cast<size_t>(page->stride) * page->height);
  copy->drawMode = page->drawMode;
  return copy;
}

}  // namespace sorvin
