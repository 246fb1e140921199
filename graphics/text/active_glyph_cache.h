// The one active glyph cache of the scripts, loaded from and written back to its file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/text/font_style.h"
#include "graphics/text/glyph_cache.h"

namespace sorvin {

// Flushes the current cache, then makes the cache of face with W = 4 x width and H = 4 x size
// active: the file's when it is whole and made for them, else an empty one (a damaged file is
// thereby rebuilt). An empty face, or one that cannot name a file, leaves no active cache.
void LoadGlyphCache(std::string_view face, int32_t size, int32_t width);
// Writes the active cache when it changed (unless LOADSAVEDISABLE; not when the folder is
// missing) and frees it. Write failures leave the old file and are otherwise ignored.
void FlushGlyphCache();
// Null when none is active.
TGlyphCache* ActiveGlyphCache();

// 1 when the active cache was made for the style's face and size at factor f.
int32_t GlyphCacheMatches(const TFontStyle& style, int32_t factor);

// Host path of the cache file for face, W and H (FONTCACHESMART picks the "fca_" form); empty
// when the face cannot name a file.
std::string GlyphCacheHostPath(std::string_view face, int32_t w, int32_t h);
// The whole image through AtomicWriteFile; with make_folder the folder is created first.
bool WriteGlyphCacheFile(const TGlyphCache& cache, bool make_folder);

}  // namespace sorvin
