// The glyph caches built ahead at start-up for a fixed list of characters (env FC_NAME,
// FC_HEIGHT, FC_WIDTH, and the same keys with "2").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvin {

void BuildGlyphCache();
void BuildGlyphCache2();
// Builds and writes the cache file for face, size and width unless it exists; false when
// nothing was written (it existed, or the face cannot name a file, or the write failed).
bool BuildGlyphCacheFor(std::string_view face, int32_t size, int32_t width);

// The fixed list: 2222 two-byte CP932 characters in rendering order.
const std::string& GlyphCacheCharList();

}  // namespace sorvin
