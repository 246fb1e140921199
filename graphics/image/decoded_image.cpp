/*
 * Turns a single page lookup into the answers about an image: the size queries read the found
 * page, and a load hands out a copy of it. The reader keeps its own page, so changing or freeing
 * the copy leaves later queries unaffected.
 */
#include "graphics/image/decoded_image.h"

#include <cstring>

#include "graphics/image/image_file.h"
#include "graphics/image/image_names.h"

namespace sorvin {

void TDecodedImage::ClearPages() {
  FreePage(Colour(), true);
  FreePage(Plane8(), true);
  colour = 0;
  plane8 = 0;
}

TPage* CopyPagePixels(const TPage* page, bool keep) {
  if (!page) return nullptr;
  TPage* copy = page->is8 ? CreatePage8Raw(page->width, page->height, keep)
                          : CreatePage24Raw(page->width, page->height, keep);
  if (!copy) return nullptr;
  // An 8-bit page holds palette indices, so without the table the copy would lose its colours.
  if (page->is8) std::memcpy(copy->palette, page->palette, sizeof(TRgbQuad) * 256);
  std::memcpy(copy->bits, page->bits, static_cast<size_t>(page->stride) * page->height);
  copy->drawMode = page->drawMode;
  return copy;
}

int TRequestQueries::Exists(std::string_view name) const {
  // A plain name is answered without decoding, so a damaged file can give 1 here and still a width
  // of 0. A mask name needs the page, since only decoding shows whether there is a mask plane.
  if (!ParseImageRequest(name).mask) return ImageFileExists(name) ? 1 : 0;
  return page_for(name) ? 1 : 0;
}

int32_t TRequestQueries::Width(std::string_view name) const {
  TPage* p = page_for(name);
  return p ? p->width : 0;
}

int32_t TRequestQueries::Height(std::string_view name) const {
  TPage* p = page_for(name);
  return p ? p->height : 0;
}

TPage* TRequestQueries::LoadCopy(std::string_view name) const {
  // A failed lookup passes through CopyPagePixels as null.
  return CopyPagePixels(page_for(name), false);
}

}  // namespace sorvin
