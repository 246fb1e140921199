// The last file a BMP or PNG reader decoded, kept so that an existence test, a size query and
// the load of the same file decode it once. The pages are kept and belong to the reader.
#pragma once

#include <string>
#include <string_view>

#include "graphics/pages/page_store.h"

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

// The queries the BMP and PNG readers answer alike from the page a request stands for (the
// mask plane for a name ending in "_", else the picture), which page_for finds, decoding the
// file when needed. A plain existence test only asks the file layer.
struct TRequestQueries {
  TPage* (*page_for)(std::string_view name);

  int Exists(std::string_view name) const;
  int32_t Width(std::string_view name) const;  // 0 when there is no such page
  int32_t Height(std::string_view name) const;
  TPage* LoadCopy(std::string_view name) const;  // caller-owned (keep 0), or null
};

}  // namespace sorvin
