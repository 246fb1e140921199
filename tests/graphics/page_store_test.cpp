/*
 * Checks the page store and the rectangle clipping used for copies: which part of a rectangle
 * survives, how a new page is laid out, which sizes are refused, and how long pages, handles,
 * masks and the front buffer pointer live. The fixture empties the store and restarts the handle
 * numbering before and after each test, so page counts start at zero and pages left over at the
 * end of a test need no cleanup there. Tests that look at a page after freeing it go through its
 * saved handle, because the pointer is dead by then.
 */
#include <climits>

#include "graphics/blit/blitters.h"
#include "graphics/pages/image_limits.h"
#include "graphics/pages/page_clip.h"
#include "tests/graphics/page_fixture.h"

namespace sorvin::test {
namespace {

using PageStoreTest = PageTest;

// A result of 0 means some of the rectangle lies on the page; 1 means nothing is left, and then
// the rectangle comes back as all zeros.
struct ClipCase {
  TPageRect in, out;
  int result;
};

TEST_F(PageStoreTest, ClipRectToPageTable) {
  TPage* p = CreatePage24(100, 50, false);
  // On the 100 x 50 page, {90, 0, 50, 10} would end at x = 140, so its width is cut to 100 - 90 =
  // 10. {-5, -5, 10, 10} loses 5 on each axis and starts at 0. The INT_MIN and INT_MAX rows need x
  // + w worked out in more than 32 bits, or the sum could wrap and give a false overlap.
  const ClipCase cases[] = {
      {{10, 10, 20, 20}, {10, 10, 20, 20}, 0},       // inside
      {{-30, 5, 20, 5}, {0, 0, 0, 0}, 1},            // wholly left
      {{5, -30, 5, 20}, {0, 0, 0, 0}, 1},            // wholly above
      {{90, 0, 50, 10}, {90, 0, 10, 10}, 0},         // right overhang keeps x
      {{0, 45, 10, 50}, {0, 45, 10, 5}, 0},          // bottom overhang
      {{-5, -5, 10, 10}, {0, 0, 5, 5}, 0},           // negative origin
      {{100, 0, 10, 10}, {0, 0, 0, 0}, 1},           // starts at the right edge
      {{0, 0, 0, 10}, {0, 0, 0, 0}, 1},              // empty
      {{INT_MIN, 0, INT_MAX, 10}, {0, 0, 0, 0}, 1},  // x + w stays negative
      {{INT_MAX, 0, INT_MAX, 10}, {0, 0, 0, 0}, 1},  // x + w beyond 32 bits
      {{-10, 0, INT_MAX, 10}, {0, 0, 100, 10}, 0},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 0, 0}, 1},
  };
  for (const ClipCase& c : cases) {
    // ClipRectToPage changes the rectangle in place, so it gets a copy and the untouched input can
    // still be printed on failure.
    TPageRect r = c.in;
    EXPECT_EQ(ClipRectToPage(p, &r), c.result) << c.in.x << "," << c.in.y << "," << c.in.w << "," << c.in.h;
    EXPECT_EQ(r, c.out) << c.in.x << "," << c.in.y << "," << c.in.w << "," << c.in.h;
  }
}

// Source and destination go in as s and d and must come out as s_out and d_out, equal in size;
// when nothing is left to copy, the result is 1 and both are zeroed.
struct CopyClipCase {
  TPageRect s, d, s_out, d_out;
  int result;
};

TEST_F(PageStoreTest, ClipCopyRectsTable) {
  TPage* src = CreatePage24(40, 30, false);
  TPage* dst = CreatePage24(100, 50, false);
  // Trace of the double negative case: source x = -2 moves the destination from -5 to -3 and
  // leaves width 8; destination x = -3 then moves the source from 0 to 3 and leaves width 5. In
  // the double overhang case the source has 40 - 35 = 5 columns left and the destination 100 - 97
  // = 3, so the smaller wins.
  const CopyClipCase cases[] = {
      // the destination's own w and h never count
      {{0, 0, 10, 10}, {5, 5, 999, -3}, {0, 0, 10, 10}, {5, 5, 10, 10}, 0},
      // negative destination x moves the source right and shrinks both
      {{0, 0, 10, 10}, {-4, 0, 0, 0}, {4, 0, 6, 10}, {0, 0, 6, 10}, 0},
      {{0, 0, 10, 10}, {0, -3, 0, 0}, {0, 3, 10, 7}, {0, 0, 10, 7}, 0},
      // negative source x moves the destination right
      {{-4, 0, 10, 10}, {0, 0, 0, 0}, {0, 0, 6, 10}, {4, 0, 6, 10}, 0},
      // source overhang right and destination overhang right together
      {{35, 0, 10, 10}, {97, 45, 0, 0}, {35, 0, 3, 5}, {97, 45, 3, 5}, 0},
      // negative source and negative destination together
      {{-2, 0, 10, 1}, {-5, 0, 0, 0}, {3, 0, 5, 1}, {0, 0, 5, 1}, 0},
      {{0, 0, 10, 10}, {100, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
      {{0, 0, 10, 10}, {INT_MIN, INT_MIN, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
      {{INT_MIN, 0, INT_MAX, 10}, {INT_MAX, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
      {{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
  };
  for (const CopyClipCase& c : cases) {
    TPageRect s = c.s, d = c.d;
    EXPECT_EQ(ClipCopyRects(src, &s, dst, &d), c.result) << c.s.x << "," << c.d.x;
    EXPECT_EQ(s, c.s_out) << c.s.x << "," << c.d.x;
    EXPECT_EQ(d, c.d_out) << c.s.x << "," << c.d.x;
  }
}

TEST_F(PageStoreTest, StrideHeaderAndInitialContents) {
  // Rows are padded up to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, so the stride
  // is 16, while 100 pixels of 8 bits already fit exactly.
  struct {
    int w;
    bool is8;
    int stride;
  } cases[] = {{1, true, 4}, {1, false, 4},  {2, true, 4},    {2, false, 8},
               {5, true, 8}, {5, false, 16}, {100, true, 100}};
  for (auto c : cases) {
    TPage* p = c.is8 ? CreatePage8(c.w, 3, false) : CreatePage24(c.w, 3, false);
    EXPECT_EQ(p->stride, c.stride) << c.w << (c.is8 ? " 8-bit" : " 24-bit");
    EXPECT_EQ(p->info.header.biSize, 40u);
    // A negative biHeight marks a top-down bitmap, so row 0 is the top row in memory.
    EXPECT_EQ(p->info.header.biHeight, -3);
    EXPECT_EQ(p->info.header.biBitCount, c.is8 ? 8 : 24);
    EXPECT_EQ(p->info.header.biClrUsed, c.is8 ? 256u : 0u);
    // Runs over the whole stride, so the padding bytes must be zero as well as the pixels.
    for (int i = 0; i < p->stride * 3; ++i) ASSERT_EQ(p->bits[i], 0);
  }
  TPage* p8 = CreatePage8(4, 4, false);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(p8->palette[i].blue, i);
    EXPECT_EQ(p8->palette[i].green, i);
    EXPECT_EQ(p8->palette[i].red, i);
    EXPECT_EQ(p8->palette[i].reserved, 0);
  }
  EXPECT_EQ(CreatePage24(4, 4, false)->palette, nullptr);
  EXPECT_EQ(CreatePage24(4, -6, false)->height, 6);  // a negative height counts by its size
}

TEST_F(PageStoreTest, SizeCapRefusesWithoutAllocating) {
  EXPECT_EQ(CreatePage24(0, 10, false), nullptr);
  EXPECT_EQ(CreatePage8(10, 0, false), nullptr);
  EXPECT_EQ(CreatePage24(kMaxImageSide + 1, 1, false), nullptr);
  // Multiplying these sides would overflow even 64 bits, so the sides have to be checked before
  // any product is formed.
  EXPECT_EQ(CreatePage24(INT64_MAX, INT64_MAX, false), nullptr);
  EXPECT_EQ(CreatePage24(kMaxImageSide, kMaxImageSide, false), nullptr);  // over the byte cap
  // At 16384 x 16384, one byte per pixel is 268435456 bytes and still allowed, one more row is
  // not, and three bytes per pixel is well over.
  EXPECT_FALSE(ImageSizeAllowed(16384, 16384, 3));
  EXPECT_TRUE(ImageSizeAllowed(16384, 16384, 1));
  EXPECT_FALSE(ImageSizeAllowed(16384, 16385, 1));
  EXPECT_TRUE(ImageSizeAllowed(4096, 4096, 3));
  EXPECT_EQ(CountPages(), 0);
}

TEST_F(PageStoreTest, KeepAndForce) {
  TPage* kept = CreatePage24(4, 4, false);
  // Marks the pages that exist at this moment; the page created on the next line stays unkept.
  KeepAllPages();
  TPage* loose = CreatePage24(4, 4, false);
  THandle kept_id = kept->handle, loose_id = loose->handle;
  // An unforced free of a kept page returns 1 and leaves it alive; with force it returns 0 and the
  // page is gone.
  EXPECT_EQ(FreePage(kept, false), 1);
  EXPECT_EQ(PageNotFound(kept_id), 0);
  FreeUnkeptPages();
  EXPECT_EQ(PageNotFound(loose_id), 1);
  EXPECT_EQ(PageNotFound(kept_id), 0);
  EXPECT_EQ(FreePage(kept, true), 0);
  EXPECT_EQ(PageNotFound(kept_id), 1);
  EXPECT_EQ(FreePage(nullptr, true), 0);
  EXPECT_EQ(CountPages(), 0);
}

TEST_F(PageStoreTest, HandlesAreDeterministicNeverZeroAndNeverReused) {
  std::vector<THandle> first;
  for (int i = 0; i < 3; ++i) first.push_back(CreatePage8(2, 2, false)->handle);
  FreeAllPages();
  // Without this the numbering would carry on from the first three ids, since freed ids are not
  // reused.
  ResetSharedHandlesForTesting();
  std::vector<THandle> second;
  for (int i = 0; i < 3; ++i) second.push_back(CreatePage8(2, 2, false)->handle);
  EXPECT_EQ(first, second);  // the same start-up sequence gives the same ids
  EXPECT_NE(second[0], 0u);
  EXPECT_LT(second[0], second[1]);
  // Frees the newest id on purpose: a store that took the highest live id plus one would hand it
  // out again.
  FreePage(FindPage(second[2]), true);
  EXPECT_EQ(PageNotFound(second[2]), 1);
  EXPECT_GT(CreatePage8(2, 2, false)->handle, second[2]);  // the freed id is not handed out again
  EXPECT_EQ(PageNotFound(0), 1);
  EXPECT_EQ(PageNotFound(0xFFFFFFFFu), 1);
}

TEST_F(PageStoreTest, MaskReferencesNeverDangle) {
  TPage* page = CreatePage24(8, 4, false);
  // Comes before the mask is created, so the page is kept and the mask is not; FreeUnkeptPages
  // then removes the mask alone.
  KeepAllPages();
  TPage* mask = CreatePage8(8, 4, false);
  ASSERT_TRUE(AttachMaskPage(page, mask, false));
  EXPECT_EQ(GetMaskPage(page), mask);
  // The run reset frees the unkept mask; the kept page must not keep reaching it.
  FreeUnkeptPages();
  EXPECT_EQ(GetMaskPage(page), nullptr);
  EXPECT_EQ(page->mask, 0u);
  TPage* dst = CreatePage24(8, 4, false);
  MaskedBlendCopy(page, {0, 0, 8, 4}, dst, {0, 0, 8, 4}, 0);  // under ASan: no read of the freed mask
  EXPECT_EQ(Pixels(dst), Pixels(page));

  TPage* mask2 = CreatePage8(8, 4, false);
  ASSERT_TRUE(AttachMaskPage(page, mask2, true));
  EXPECT_EQ(FreePage(page, true), 0);
  EXPECT_EQ(PageNotFound(mask2->handle), 0);  // freeing a page leaves its mask page alive
}

TEST_F(PageStoreTest, MaskMustBe8BitOfThePageSize) {
  TPage* page = CreatePage24(8, 4, false);
  EXPECT_FALSE(AttachMaskPage(page, CreatePage24(8, 4, false), false));
  EXPECT_FALSE(AttachMaskPage(page, CreatePage8(8, 5, false), false));
  EXPECT_FALSE(AttachMaskPage(page, CreatePage8(7, 4, false), false));
  EXPECT_EQ(GetMaskPage(page), nullptr);
  EXPECT_TRUE(AttachMaskPage(page, CreatePage8(8, 4, false), false));
  // Attaching null succeeds and detaches the current mask.
  EXPECT_TRUE(AttachMaskPage(page, nullptr, false));
  EXPECT_EQ(GetMaskPage(page), nullptr);
}

TEST_F(PageStoreTest, FreeingTheFrontBufferResetsIt) {
  TPage* screen = CreatePage24(640, 480, true);
  SetFrontBuffer(screen);
  EXPECT_EQ(GetFrontBuffer(), screen);
  // The keep flag blocks the unforced free, so the front buffer pointer must stay as it was; the
  // forced free below removes the page and clears the pointer.
  EXPECT_EQ(FreePage(screen, false), 1);
  EXPECT_EQ(GetFrontBuffer(), screen);
  FreePage(screen, true);
  EXPECT_EQ(GetFrontBuffer(), nullptr);
  SetFrontBuffer(CreatePage24(4, 4, true));
  // Freeing everything takes kept pages too and must clear the front buffer in the same way.
  FreeAllPages();
  EXPECT_EQ(GetFrontBuffer(), nullptr);
  EXPECT_EQ(CountPages(), 0);
}

}  // namespace
}  // namespace sorvin::test
