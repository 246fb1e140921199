/*
 * Owns the pages of the program. A single handle table holds the TPage objects, while each pixel
 * buffer is a separate heap block that must be freed by hand. The creating functions end in
 * CreatePage and the freeing ones in Release, which also clears what still refers to the page.
 * Masks and the front buffer are remembered as handles, not pointers, and looked up again at each
 * use.
 */
#include "graphics/pages/page_store.h"

#include <cstdlib>
#include <cstring>

#include "graphics/pages/image_limits.h"
#include "host/message_box.h"
#include "platform/exit.h"

namespace sorvin {
namespace {

// Rows get tail slack so that wide loads at a row's end never leave the allocation.
constexpr size_t kTailSlack = 64;

HandleTable<TPage>& Pages() {
  static HandleTable<TPage>* table = new HandleTable<TPage>();  // outlives exit handlers
  return *table;
}

THandle g_front_buffer = 0;
uint64_t g_mask_links_version = 1;

// Entry 7 becomes {7, 7, 7, 0}, and so on. The page must be 8-bit, since CreatePage sets the
// palette pointer for those alone.
void SetGreyRamp(TPage* p) {
  for (int i = 0; i < 256; ++i) {
    uint8_t v = static_cast<uint8_t>(i);
    p->palette[i] = TRgbQuad{v, v, v, 0};
  }
}

// Removes the page from the table first, so the scan for references no longer meets it. The TPage
// itself goes when the local pointer ends, hence its bits are freed before that. An unknown handle
// changes nothing.
void Release(THandle id) {
  std::unique_ptr<TPage> page = Pages().Remove(id);
  if (!page) return;
  ++g_mask_links_version;
  for (THandle other : Pages().IdsNewestFirst()) {
    TPage* p = Pages().Find(other);
    if (p->mask == id) {
      p->mask = 0;
      p->ownsMask = 0;
    }
  }
  if (g_front_buffer == id) g_front_buffer = 0;
  std::free(page->bits);
}

}  // namespace

TPage* CreatePage(int64_t width, int64_t height, bool is8, bool keep) {
  if (height < 0) height = -height;
  int bpp = is8 ? 1 : 3;
  if (!ImageSizeAllowed(width, height, bpp)) return nullptr;
  auto page = std::make_unique<TPage>();
  page->width = static_cast<int32_t>(width);
  page->height = static_cast<int32_t>(height);
  page->stride = static_cast<int32_t>(PageStride(width, bpp));
  page->keep = keep ? 1 : 0;
  page->is8 = is8 ? 1 : 0;
  TBitmapInfoHeader& h = page->info.header;
  h.biSize = 40;
  h.biWidth = page->width;
  // A negative height marks a top-down bitmap in this Windows header: the first row in memory is
  // the top one.
  h.biHeight = -page->height;
  h.biPlanes = 1;
  h.biBitCount = is8 ? 8 : 24;
  h.biClrUsed = is8 ? 256 : 0;
  // Points into the page's own header block. This stays valid because only the owning pointer
  // moves into the table, not the TPage; a plain copy of a TPage would still point at the
  // original's colours.
  if (is8) page->palette = page->info.colors;
  size_t bytes = static_cast<size_t>(page->stride) * static_cast<size_t>(page->height);
  page->bits = static_cast<uint8_t*>(CheckedMalloc(bytes + kTailSlack));
  TPage* raw = page.get();
  raw->handle = Pages().Insert(std::move(page));
  return raw;
}

TPage* CreatePage24(int64_t width, int64_t height, bool keep) {
  TPage* p = CreatePage(width, height, false, keep);
  if (p) std::memset(p->bits, 0, static_cast<size_t>(p->stride) * p->height);
  return p;
}

TPage* CreatePage8(int64_t width, int64_t height, bool keep) {
  TPage* p = CreatePage8Raw(width, height, keep);
  if (p) std::memset(p->bits, 0, static_cast<size_t>(p->stride) * p->height);
  return p;
}

TPage* CreatePage24Raw(int64_t width, int64_t height, bool keep) {
  return CreatePage(width, height, false, keep);
}

TPage* CreatePage8Raw(int64_t width, int64_t height, bool keep) {
  TPage* p = CreatePage(width, height, true, keep);
  if (p) SetGreyRamp(p);
  return p;
}

int FreePage(TPage* page, bool force) {
  if (!page) return 0;
  if (page->keep && !force) return 1;
  Release(page->handle);
  return 0;
}

void FreeUnkeptPages() {
  for (THandle id : Pages().IdsNewestFirst()) {
    TPage* p = Pages().Find(id);
    if (p && !p->keep) Release(id);
  }
}

void KeepAllPages() {
  for (THandle id : Pages().IdsNewestFirst()) Pages().Find(id)->keep = 1;
}

void FreeAllPages() {
  SetFrontBuffer(nullptr);
  for (THandle id : Pages().IdsNewestFirst()) Release(id);
}

void RegisterFreeAllPages() { AtExit(FreeAllPages); }

int CountPages() { return static_cast<int>(Pages().Size()); }

int PageNotFound(THandle handle) { return FindPage(handle) ? 0 : 1; }

TPage* FindPage(THandle handle) { return Pages().Find(handle); }

bool AttachMaskPage(TPage* page, TPage* mask, bool owns) {
  if (!page) return false;
  // Counted before the checks below, so a refused mask also changes the version.
  ++g_mask_links_version;
  if (!mask) {
    page->mask = 0;
    page->ownsMask = 0;
    return true;
  }
  // A refused mask leaves the earlier link as it was.
  if (!mask->is8 || mask->width != page->width || mask->height != page->height || mask == page) return false;
  page->mask = mask->handle;
  page->ownsMask = owns ? 1 : 0;
  return true;
}

uint64_t MaskLinksVersion() { return g_mask_links_version; }

TPage* GetMaskPage(const TPage* page) {
  if (!page || !page->mask) return nullptr;
  TPage* m = FindPage(page->mask);
  // Type and size are checked again at each lookup, so callers can use the page's coordinates on
  // the mask without clipping anew.
  if (!m || !m->is8 || m->width != page->width || m->height != page->height) return nullptr;
  return m;
}

bool IsMaskOfAnyPage(const TPage* page) {
  if (!page) return false;
  for (THandle id : Pages().IdsNewestFirst())
    if (Pages().Find(id)->mask == page->handle) return true;
  return false;
}

void SetFrontBuffer(TPage* page) { g_front_buffer = page ? page->handle : 0; }

TPage* GetFrontBuffer() { return FindPage(g_front_buffer); }

}  // namespace sorvin
