/*
 * Serves decoded pages by base name from a list kept in order of use, and goes to the decoders on
 * a miss. A missed load decodes by extension, hands that page to the caller and puts a separate
 * copy at the front of the list. The functions share g_cache, whose total must stay the sum of the
 * entries' costs, since eviction from the tail compares it with the budget. The budget starts at
 * 0, which stores nothing, so it has to be set before loads can hit.
 */
#include "graphics/image/image_cache.h"

#include <algorithm>
#include <list>

#include "graphics/image/decoded_image.h"
#include "graphics/image/image_decoders.h"
#include "graphics/image/image_file.h"
#include "graphics/image/image_names.h"
#include "graphics/pages/page_store.h"
#include "host/system_services.h"
#include "platform/sjis.h"

namespace sorvin {
namespace {

constexpr int64_t kMinBudget = 4194304;
constexpr int64_t kMaxBudget = 268435456;

struct CacheState {
  std::list<TImageCacheEntry> entries;  // front: most recently used
  int64_t budget = 0;
  int64_t total = 0;
  int64_t requests = 0;
  int64_t hits = 0;
  bool memo_valid = false;
  std::string memo_base;
  std::string memo_file;
};
CacheState g_cache;

// The key has no folder and no extension, so "a\sky.png" and "b\SKY.bmp" find the same entry.
std::list<TImageCacheEntry>::iterator FindEntry(std::string_view base) {
  return std::find_if(g_cache.entries.begin(), g_cache.entries.end(),
                      [&](const TImageCacheEntry& e) { return sjis::CompareIgnoreCase(e.base, base) == 0; });
}

// A page dearer than the whole budget pushes out everything, itself included, because it is the
// last one left at the tail. The cost is taken off before pop_back, which ends the life of `tail`.
// The free is forced because an unforced one spares cached pages.
void EvictOverBudget() {
  while (g_cache.total > g_cache.budget && !g_cache.entries.empty()) {
    TImageCacheEntry& tail = g_cache.entries.back();
    g_cache.total -= tail.cost;
    FreePage(FindPage(tail.page), true);
    g_cache.entries.pop_back();
  }
}

bool IsExt(std::string_view ext, std::string_view want) { return sjis::CompareIgnoreCase(ext, want) == 0; }

// The difference image is completed here, before LoadImage caches the page, so the cached copy is
// the finished picture. An unknown or empty extension ends at the ".qv8" reader.
TPage* DecodeByExtension(std::string_view file, std::string_view ext) {
  if (IsExt(ext, ".png")) return LoadPng(file);
  if (IsExt(ext, ".bmp")) return LoadBmp(file);
  if (IsImage24Bit(file)) {
    TPage* page = DecodeQvt(file);
    if (page) MergeDifferenceImage(page, file);
    return page;
  }
  return DecodeQv8(file);
}

TPage* LoadImage(std::string_view file, bool shared) {
  ++g_cache.requests;
  TImageNameParts parts = SplitImageName(file);
  auto it = FindEntry(parts.base);
  if (it != g_cache.entries.end()) {
    ++g_cache.hits;
    g_cache.entries.splice(g_cache.entries.begin(), g_cache.entries, it);
    // The handle is copied out first, since the eviction below may destroy the entry it comes
    // from.
    const THandle handle = g_cache.entries.front().page;
    EvictOverBudget();  // only a budget lowered since the insertion can take this entry
    TPage* cached = FindPage(handle);
    if (!cached) return nullptr;
    return shared ? cached : CopyPagePixels(cached, false);
  }
  TPage* page = DecodeByExtension(file, parts.ext);
  if (page) CacheImageCopy(page, file);
  return page;
}

}  // namespace

// The cast makes the product 64-bit. A 24-bit page with a stride of 1920 and 480 rows costs 1920 *
// 480 + 628 = 922228.
int64_t ImageCacheCost(const TPage* page) {
  return static_cast<int64_t>(page->stride) * page->height + (page->is8 ? 1652 : 628);
}

// Evicts nothing itself: a lowered budget takes effect at the next insertion or hit.
void SetImageCacheSize(int64_t bytes) { g_cache.budget = std::max<int64_t>(bytes, 0); }
int64_t GetImageCacheSize() { return g_cache.budget; }

void SetImageCacheSizeFromFreeMemory() {
  SetImageCacheSize(std::clamp<int64_t>(GetFreePhysicalMemory() / 2, kMinBudget, kMaxBudget));
}

int ResolveImageName(std::string_view name, std::string& out) {
  // `base` is a copy and `name` is not used after it, so `name` may view the string that `out`
  // replaces.
  const std::string base = SplitImageName(name).base;
  auto it = FindEntry(base);
  if (it != g_cache.entries.end()) {
    out = it->base + it->ext;
    return 0;
  }
  if (g_cache.memo_valid && sjis::CompareIgnoreCase(base, g_cache.memo_base) == 0) {
    out = g_cache.memo_file;
    return 0;
  }
  // Dropped before probing, so a name that is not found leaves no memo and is probed again next
  // time.
  g_cache.memo_valid = false;
  std::string candidates[4] = {base + ".png", base + ".bmp", base + ".qvt", base + ".qv8"};
  int found = -1;
  if (PngExists(candidates[0]))
    found = 0;
  else if (BmpExists(candidates[1]))
    found = 1;
  else if (ImageFileExists(candidates[2]))
    found = 2;
  else if (ImageFileExists(candidates[3]))
    found = 3;
  if (found < 0) {
    out = base;
    return -1;
  }
  g_cache.memo_valid = true;
  g_cache.memo_base = base;
  g_cache.memo_file = candidates[found];
  out = candidates[found];
  return 0;
}

TPage* LoadImageCopy(std::string_view file) { return LoadImage(file, false); }
TPage* LoadImageShared(std::string_view file) { return LoadImage(file, true); }

TPage* LoadCachedPageForSize(std::string_view base) {
  auto it = FindEntry(base);
  return it == g_cache.entries.end() ? nullptr : FindPage(it->page);
}

// A cached page decides whatever the extension says. A PNG mask request gives 0, its plane being
// 8-bit.
int IsImage24Bit(std::string_view file) {
  TImageNameParts parts = SplitImageName(file);
  auto it = FindEntry(parts.base);
  if (it != g_cache.entries.end()) {
    TPage* p = FindPage(it->page);
    return p && !p->is8 ? 1 : 0;
  }
  // The readers keep what they decoded, so the load that usually follows decodes nothing again.
  if (IsExt(parts.ext, ".png")) {
    TImageRequest r = ParseImageRequest(file);
    return !r.mask && GetPngWidth(file) > 0 ? 1 : 0;
  }
  if (IsExt(parts.ext, ".bmp")) {
    return IsBmp24Bit(file);
  }
  return IsExt(parts.ext, ".qvt") ? 1 : 0;
}

void CacheImageCopy(const TPage* page, std::string_view file) {
  if (g_cache.budget <= 0 || !page) return;
  TPage* copy = CopyPagePixels(page, true);
  if (!copy) return;
  TImageNameParts parts = SplitImageName(file);
  AddImageCacheEntry(TImageCacheEntry{parts.base, parts.ext, ImageCacheCost(copy), copy->handle});
}

void AddImageCacheEntry(TImageCacheEntry entry) {
  g_cache.total += entry.cost;
  g_cache.entries.push_front(std::move(entry));
  EvictOverBudget();
}

// Whole percent, rounded down: 1 hit in 3 requests gives 33. Without requests it gives 0 rather
// than dividing by zero.
int32_t GetImageCacheHitRate() {
  return g_cache.requests ? static_cast<int32_t>(g_cache.hits * 100 / g_cache.requests) : 0;
}

int32_t CountImageCacheEntries() { return static_cast<int32_t>(g_cache.entries.size()); }
int64_t GetImageCacheTotalCost() { return g_cache.total; }

void ResetImageCacheForTesting() {
  // The entries hold only handles, so the pages are freed before the list is dropped.
  for (TImageCacheEntry& e : g_cache.entries) FreePage(FindPage(e.page), true);
  g_cache = CacheState{};
}

}  // namespace sorvin
