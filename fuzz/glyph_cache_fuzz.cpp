// The glyph-cache file reader on the bytes of one file: a file it takes must give every glyph
// inside its data, and what it writes back must read again with the same glyphs.
#include <cstdlib>
#include <vector>

#include "graphics/text/glyph_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using sorvin::TGlyphCache;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto cache = TGlyphCache::Parse(bytes, "F", 40, 80);
  if (!cache) return 0;
  std::vector<uint8_t> rows(static_cast<size_t>(sorvin::kGlyphCacheMaxWidth) * cache->Rows());
  for (uint32_t code = 0; code < 65536; ++code) {
    const int32_t w = cache->CachedWidth(code);
    if (w != 0 && !cache->Fetch(code, rows.data(), w)) std::abort();
  }
  auto again = TGlyphCache::Parse(cache->Serialize(), "F", 40, 80);
  if (!again) std::abort();
  for (uint32_t code = 0; code < 65536; ++code) {
    if (again->CachedWidth(code) != cache->CachedWidth(code)) std::abort();
  }
  return 0;
}
