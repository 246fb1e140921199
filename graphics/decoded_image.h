// The last file a BMP or PNG reader decoded, kept so that an existence test, a size query and
// the load of the same file decode it once. The pages are kept and belong to the reader.
#pragma once

#include <string>

#include "graphics/page_store.h"

namespace sorvin {

struct TDecodedImage {
  std::string name;
  THandle colour = 0;  // 24-bit picture
  THandle plane8 = 0;  // 8-bit picture or mask plane

  TPage* Colour() const { return FindPage(colour); }
  TPage* Plane8() const { return FindPage(plane8); }
  // Frees both pages with force; the name stays.
  void ClearPages();
};

// A new page of the same depth, pixels and palette; no mask page.
TPage* CopyPagePixels(const TPage* page, bool keep);

// Little-endian reads from file bytes; callers check the length first.
inline uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t ReadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace sorvin
