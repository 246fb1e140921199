// The save thumbnail: taken from a page into the save snapshot, drawn from a slot's file or
// the snapshot, and the general reduction of a page rectangle.
#include "graphics/blit/blitters.h"
#include "graphics/builtins/builtin_families.h"
#include "graphics/builtins/page_builtins.h"
#include "graphics/builtins/thumbnail.h"
#include "graphics/pages/dirty_sink.h"
#include "graphics/pages/page_clip.h"
#include "graphics/pages/page_store.h"
#include "vm/save/save_state.h"

namespace sorvin {
namespace {

// A live 24-bit page, or the report under the built-in's name.
TPage* Page24(TBuiltinCall& c, TPage* page) {
  // The comma expression reports first and then yields null, so a caller only tests the result and
  // picks its own return value.
  if (!page) return NamedPageError(c, "作成元ページが存在しません"), nullptr;
  if (page->is8) return NamedPageError(c, "24Bitのみのサポートです"), nullptr;
  return page;
}

bool SizeInRange(int32_t w, int32_t h) {
  // Zero passes because a capture of size 0 clears the stored thumbnail; make_thumbnail refuses it
  // separately. The upper bound also limits the buffer ReduceToThumbnail allocates.
  return w >= 0 && h >= 0 && w <= kMaxThumbnailSide && h <= kMaxThumbnailSide;
}

int save_thumbnail_capture(TBuiltinCall& c) {
  if (!SaveFlags().save_point_enabled) return ReturnInt(c, 0);
  const int32_t w = ArgInt(c, 0), h = ArgInt(c, 1);
  if (!SizeInRange(w, h)) return NamedPageError(c, "サムネイルの大きさが範囲外です"), ReturnInt(c, 0);
  // Without the optional third argument the picture comes from the front buffer. The page is
  // checked before the zero size, so a clearing call with an unusable page leaves the old
  // thumbnail in place.
  TPage* page = Page24(c, HasArg(c, 2) ? ArgPage(c, 2) : GetFrontBuffer());
  if (!page) return ReturnInt(c, 0);
  if (w == 0 || h == 0) {
    SetSaveThumbnail(0, 0, {});
    return ReturnInt(c, 0);
  }
  SetSaveThumbnail(w, h, ReduceToThumbnail(*page, TPageRect{0, 0, page->width, page->height}, w, h));
  return ReturnInt(c, 0);
}

// Returns 0 when something was drawn, else -1, which includes a picture lying wholly outside the
// page. The page is tested first, so no slot file is read for an unusable one.
int save_slot_thumbnail(TBuiltinCall& c) {
  TPage* page = Page24(c, ArgPage(c, 1));
  int32_t w = 0, h = 0;
  std::string pixels;
  if (!page || !ReadSaveThumbnail(SaveSlotPath(ArgInt(c, 0)), w, h, pixels)) return ReturnInt(c, -1);
  return ReturnInt(c, DrawThumbnail(page, ArgInt(c, 2), ArgInt(c, 3), w, h, pixels) ? 0 : -1);
}

int save_thumbnail_draw(TBuiltinCall& c) {
  TPage* page = Page24(c, ArgPage(c, 0));
  const TSaveImage& s = SaveSnapshot();
  if (!page || s.thumbnail.empty()) return ReturnInt(c, -1);
  const bool drawn = DrawThumbnail(page, ArgInt(c, 1), ArgInt(c, 2), s.header.thumb_width,
                                   s.header.thumb_height, s.thumbnail);
  return ReturnInt(c, drawn ? 0 : -1);
}

// The source is clipped to its page, so a rectangle past the edge never reads outside it.
int make_thumbnail(TBuiltinCall& c) {
  TPage* src = Page24(c, ArgPage(c, 0));
  TPage* dst = src ? Page24(c, ArgPage(c, 5)) : nullptr;
  if (!dst) return ReturnInt(c, 0);
  const int32_t tw = ArgInt(c, 8), th = ArgInt(c, 9);
  if (tw <= 0 || th <= 0 || !SizeInRange(tw, th))
    return NamedPageError(c, "サムネイルの大きさが範囲外です"), ReturnInt(c, 0);
  TPageRect s{ArgInt(c, 1), ArgInt(c, 2), ArgInt(c, 3), ArgInt(c, 4)};
  // Clipping shrinks the source but not tw or th: if only 60 of 100 columns lie on the page, those
  // 60 fill the whole output width.
  if (ClipRectToPage(src, &s) != 0) return ReturnInt(c, 0);
  // The pixels sit in their own string before drawing, so src and dst may be the same page, even
  // with overlapping rectangles.
  const std::string pixels = ReduceToThumbnail(*src, s, tw, th);
  TPageRect to{ArgInt(c, 6), ArgInt(c, 7), tw, th};
  if (!DrawThumbnail(dst, to.x, to.y, tw, th, pixels)) return ReturnInt(c, 0);
  // DrawThumbnail clips a rectangle of its own, so this one is still uncut and needs clipping
  // before the fill. 0 is also the mask value the BMP decoder gives a pixel with alpha 255.
  if (TPage* mask = GetMaskPage(dst); mask && ClipRectToPage(dst, &to) == 0) FillPageRect(mask, &to, 0);
  return ReturnInt(c, 0);
}

constexpr auto kN = TBuiltinKind::kNormal;
constexpr TBuiltinRow kRows[] = {
    {0x9143dc9e, "save_thumbnail_capture", kN, "ii[i", save_thumbnail_capture},
    {0x78a6a112, "save_slot_thumbnail", kN, "iiii", save_slot_thumbnail},
    {0xe91b0504, "make_thumbnail", kN, "iiiiiiiiii", make_thumbnail},
    {0x89ce8c53, "save_thumbnail_draw", kN, "iii", save_thumbnail_draw},
};

}  // namespace

const TBuiltinFamily kThumbnailBuiltins{"thumbnails", kRows};

}  // namespace sorvin
