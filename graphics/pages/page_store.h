// Creation, lookup and release of pages. Main thread only. Pages are found by handle; a handle
// that is 0, stale or of another kind is "not found" and is never dereferenced.
#pragma once

#include "graphics/pages/page.h"

namespace sorvin {

// A width or height outside 1..kMaxImageSide, or a picture above kMaxImageBytes, gives nullptr
// (callers report their own error); a negative height counts by its absolute value.
TPage* CreatePage(int64_t width, int64_t height, bool is8, bool keep);
TPage* CreatePage24(int64_t width, int64_t height, bool keep);     // black
TPage* CreatePage8(int64_t width, int64_t height, bool keep);      // zero pixels, grey ramp
TPage* CreatePage24Raw(int64_t width, int64_t height, bool keep);  // pixels uncleared
TPage* CreatePage8Raw(int64_t width, int64_t height, bool keep);   // grey ramp, pixels uncleared

// Null: 0. A kept page without force: 1 and nothing happens. Otherwise frees it and returns 0.
// Its mask page stays; references to the freed page (as a mask, as the front buffer) are cleared.
int FreePage(TPage* page, bool force);
void FreeUnkeptPages();
void KeepAllPages();
void FreeAllPages();
void RegisterFreeAllPages();
int CountPages();

// 1 for 0 and for any handle that is not a live page.
int PageNotFound(THandle handle);
TPage* FindPage(THandle handle);

// A mask page is an 8-bit page of exactly its page's size; anything else is not attached and
// gives false. Passing null detaches.
bool AttachMaskPage(TPage* page, TPage* mask, bool owns);
// Changes whenever a mask is attached or detached or a page is freed, so that an index of
// which pages are masks of which knows when it must be made again.
uint64_t MaskLinksVersion();
// The live mask page, or null (none, freed, or no longer matching).
TPage* GetMaskPage(const TPage* page);
// True when some live page uses this page as its mask page.
bool IsMaskOfAnyPage(const TPage* page);

// Front buffer: the page shown in the window. Freeing it resets it to null.
void SetFrontBuffer(TPage* page);
TPage* GetFrontBuffer();

}  // namespace sorvin
