/*
 * Keeps at most one glyph cache in memory and exchanges it with a file named after its face and
 * size. LoadGlyphCache flushes the current cache before it installs another, and FlushGlyphCache
 * saves a changed cache and then drops it. A pointer from ActiveGlyphCache is therefore valid only
 * until the next load or flush.
 */
#include "graphics/text/active_glyph_cache.h"

#include <filesystem>
#include <memory>

#include "host/file_layer.h"
#include "host/settings_env.h"
#include "platform/atomic_file.h"
#include "platform/files.h"

namespace sorvin {
namespace {

std::unique_ptr<TGlyphCache> g_active;

}  // namespace

std::string GlyphCacheHostPath(std::string_view face, int32_t w, int32_t h) {
  std::string name = GlyphCacheFileName(face, w, h, GetFontCacheSmartSetting() != 0);
  if (name.empty()) return {};
  std::string resolved = ResolveSavePath(name);
  if (resolved.empty()) return {};
  return EngineToHostPath(resolved).value_or(std::string());
}

bool WriteGlyphCacheFile(const TGlyphCache& cache, bool make_folder) {
  std::string path = GlyphCacheHostPath(cache.face(), cache.W(), cache.H());
  if (path.empty()) return false;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty() && !IsHostDirectory(parent.string()) && !make_folder) return false;
  // Not synced: a cache lost to a power cut is only rebuilt, and a torn file never loads.
  return AtomicWriteFile(path, cache.Serialize(), false);
}

void LoadGlyphCache(std::string_view face, int32_t size, int32_t width) {
  FlushGlyphCache();
  // Multiplied in 64 bits because the range is checked only below; accepted sizes give at most
  // 4194304.
  const int32_t w = static_cast<int32_t>(int64_t{width} * 4), h = static_cast<int32_t>(int64_t{size} * 4);
  std::string path = GlyphCacheHostPath(face, w, h);
  // A refusal leaves no active cache, since the old one is already flushed.
  if (path.empty() || size < 1 || width < 1 || size > (1 << 20) || width > (1 << 20)) return;
  std::string bytes;
  if (ReadWholeFile(path, bytes)) {
    // A file that doesn't parse is treated like a missing one: an empty cache starts.
    if (auto cache = TGlyphCache::Parse(bytes, face, w, h)) {
      g_active = std::make_unique<TGlyphCache>(std::move(*cache));
      return;
    }
  }
  g_active = std::make_unique<TGlyphCache>(face, w, h);
}

void FlushGlyphCache() {
  // With make_folder false, nothing is written when the folder doesn't exist.
  if (g_active && g_active->changed() && GetLoadSaveDisableSetting() == 0)
    WriteGlyphCacheFile(*g_active, false);
  g_active.reset();
}

TGlyphCache* ActiveGlyphCache() { return g_active.get(); }

int32_t GlyphCacheMatches(const TFontStyle& style, int32_t factor) {
  const TGlyphCache* c = g_active.get();
  if (!c || style.size < 1) return 0;
  // Factor 4 and size 12 need a cache of height 48.
  return c->H() == int64_t{factor} * style.size && c->W() == int64_t{factor} * style.width &&
                 c->face() == style.face
             ? 1
             : 0;
}

}  // namespace sorvin
