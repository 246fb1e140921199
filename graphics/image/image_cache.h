// Image names turned into data files, a least-recently-used cache of decoded pages bounded by a
// byte budget, and the completion of difference images. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/pages/page.h"

namespace sorvin {

// Bytes charged for a cached page: its pixels plus the page, header and entry records.
int64_t ImageCacheCost(const TPage* page);

struct TImageCacheEntry {
  std::string base;  // the key, compared ignoring case
  std::string ext;   // with the dot
  int64_t cost = 0;
  THandle page = 0;  // a kept private copy owned by the cache
};

void SetImageCacheSize(int64_t bytes);
// Start-up budget: half the free physical memory, clamped to 4 MiB..256 MiB.
void SetImageCacheSizeFromFreeMemory();

// Base name (folder and extension dropped) to "base.ext" of an existing image: the cache, then
// the last resolution, then ".png", ".bmp", ".qvt", ".qv8". -1 and out = the base name when
// none exists.
int ResolveImageName(std::string_view name, std::string& out);

// A caller-owned page (keep 0), or null.
TPage* LoadImageCopy(std::string_view file);
// As LoadImageCopy, but a hit gives the cached page itself: read it only, and free it with
// FreePage without force (which spares a cached page). Any later cache insertion may evict it.
TPage* LoadImageShared(std::string_view file);
// The picture as LoadImageShared gives it and, when asked, the image of its mask name as a
// caller-owned copy. The mask is loaded first, so that its cache insertion cannot evict the
// shared picture while it is in use. Either may be null; FreeImageWithMask frees both.
struct TImageWithMask {
  TPage* picture = nullptr;
  TPage* mask = nullptr;
};
TImageWithMask LoadImageWithMask(std::string_view file, bool with_mask);
void FreeImageWithMask(TImageWithMask& image);
int IsImage24Bit(std::string_view file);
// The cached page of a base name, for size queries only; null when not cached. Counts nothing.
TPage* LoadCachedPageForSize(std::string_view base);
void CacheImageCopy(const TPage* page, std::string_view file);
void AddImageCacheEntry(TImageCacheEntry entry);
// Fills the key-coloured pixels of a page just decoded from the ".qvt" difference image
// own_file, from its chain of bases (each file of the chain at most once).
void MergeDifferenceImage(TPage* page, std::string_view own_file);

int32_t GetImageCacheHitRate();
int32_t CountImageCacheEntries();
int64_t GetImageCacheTotalCost();
// The byte budget last set.
int64_t GetImageCacheSize();

// Test aid: empties the cache (pages freed), counters, memo and budget.
void ResetImageCacheForTesting();

}  // namespace sorvin
