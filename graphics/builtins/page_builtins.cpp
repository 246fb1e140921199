// Page lifecycle, pixels and fills.
#include "graphics/builtins/page_builtins.h"

#include <algorithm>

#include "graphics/blit/blitters.h"
#include "graphics/builtins/builtin_families.h"
#include "graphics/image/image_cache.h"
#include "graphics/pages/dirty_sink.h"
#include "graphics/pages/image_limits.h"
#include "graphics/pages/page_clip.h"
#include "graphics/pages/page_store.h"
#include "graphics/sprites/sprite.h"
#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"

namespace sorvin {
namespace {

void MarkAll(TPage* p) { MarkDirtyRect(p, TPageRect{0, 0, p->width, p->height}); }

// Reads four arguments in a row from k on as x, y, width and height; callers clip the result or
// pass it to a fill.
TPageRect ArgRect(const TBuiltinCall& c, int k) {
  return TPageRect{ArgInt(c, k), ArgInt(c, k + 1), ArgInt(c, k + 2), ArgInt(c, k + 3)};
}

// Sizes below 1 are reported and raised; a page past the size cap is refused with a message
// rather than ending the program on a failed allocation.
int CreateScriptPage(TBuiltinCall& c, const char* size_message, bool with_mask) {
  int64_t w = ArgInt(c, 0), h = ArgInt(c, 1);
  // The third argument picks the depth: absent or non-zero gives 24 bits, 0 gives 8 bits.
  bool is24 = ArgIntOr(c, 2, 1) != 0;
  if (w <= 0 || h <= 0) PageError(size_message);
  // After the report the creation continues, so a request for 0 by 50 produces a 1 by 50 page.
  w = std::max<int64_t>(w, 1), h = std::max<int64_t>(h, 1);
  // The size check runs after the raise and before allocation, with 3 bytes per pixel for 24-bit
  // pages and 1 for 8-bit ones.
  if (!ImageSizeAllowed(w, h, is24 ? 3 : 1)) {
    return NamedPageError(c, "ページが大きすぎます"), ReturnInt(c, 0);
  }
  TPage* p = is24 ? CreatePage24(w, h, false) : CreatePage8(w, h, false);
  // The mask is an 8-bit page of the same width and height, which is also what page_set_antidata
  // demands of a mask.
  if (with_mask) AttachMaskPage(p, CreatePage8(w, h, false), true);
  return ReturnInt(c, static_cast<int32_t>(p->handle));
}

int page_create(TBuiltinCall& c) {
  return CreateScriptPage(c, "page_create : 大きさが０以下のページは作成できません", false);
}
int page_create_withalfa(TBuiltinCall& c) {
  return CreateScriptPage(c, "page_create_withalfa : 大きさが０以下のページは作成できません", true);
}

int page_release(TBuiltinCall& c) {
  TPage* p = ArgPage(c, 0);
  // The comma expression reports first and then yields the 0 result; the bool from PageError is
  // discarded. The other handlers here use the same form.
  if (!p) return PageError("page_release : ページが存在しません"), ReturnInt(c, 0);
  // A sprite refers to its source page by handle, so a page still in use is refused and the script
  // is told to release the sprite first.
  if (IsPageShownBySprite(p)) {
    PageError(
        "page_release : 指定されたページはスプライトに参照されています\n先にスプライトを解放してください");
    return ReturnInt(c, 0);
  }
  // The front buffer stays: the window would show a freed page.
  if (p == GetFrontBuffer() || IsMaskOfAnyPage(p)) return ReturnInt(c, 0);
  // The mask is looked up through the page, so it has to be freed before the page itself. A mask
  // marked keep survives its parent.
  if (p->ownsMask) {
    TPage* m = GetMaskPage(p);
    if (m && !m->keep) FreePage(m, false);
  }
  FreePage(p, false);
  return ReturnInt(c, 0);
}

int page_drawmode(TBuiltinCall& c) {
  TPage* p = ArgPage(c, 0);
  if (!p) return PageError("page_drawmode : ページが存在しません"), ReturnInt(c, 0);
  if (p->is8) return PageError("page_drawmode : ８ビットページは変更できません"), ReturnInt(c, 0);
  int mode = ArgInt(c, 1);
  // Setting the same mode again marks nothing. A real change marks the whole page, since the mode
  // belongs to the page and not to a rectangle.
  if (mode != p->drawMode) {
    p->drawMode = mode;
    MarkAll(p);
  }
  return ReturnInt(c, 0);
}

int page_exists(TBuiltinCall& c) { return ReturnInt(c, ArgPage(c, 0) ? 1 : 0); }

int page_len_x(TBuiltinCall& c) {
  TPage* p = ArgPage(c, 0);
  if (!p) return PageError("page_len_x : ページが存在しません"), ReturnInt(c, 0);
  return ReturnInt(c, p->width);
}
int page_len_y(TBuiltinCall& c) {
  TPage* p = ArgPage(c, 0);
  if (!p) return PageError("page_len_y : ページが存在しません"), ReturnInt(c, 0);
  return ReturnInt(c, p->height);
}

// Attaches an existing page as the mask of another. The mask must be 8-bit, of equal size and a
// different page; each check returns before anything is changed, so a refused call leaves the old
// mask in place.
int page_set_antidata(TBuiltinCall& c) {
  TPage* p = ArgPage(c, 0);
  TPage* m = ArgPage(c, 1);
  if (!p) return PageError("set_antidata : 設定の親ページが存在しません"), ReturnInt(c, 0);
  if (!m) return PageError("set_antidata : αページが存在しません"), ReturnInt(c, 0);
  if (!m->is8)
    return PageError("page_set_antidata : αデータのページは８ビットで無いといけません"), ReturnInt(c, 0);
  if (m->width != p->width || m->height != p->height || m == p)
    return PageError("page_set_antidata : ページの大きさをそろえる必要が有ります。"), ReturnInt(c, 0);
  // The old mask has to be fetched before AttachMaskPage replaces it. It is freed if the parent
  // owned it, except when the same page is being attached again, which would otherwise attach a
  // freed page.
  TPage* old = GetMaskPage(p);
  if (p->ownsMask && old && old != m) FreePage(old, false);
  AttachMaskPage(p, m, false);
  return ReturnInt(c, 0);
}

int get_alfapage(TBuiltinCall& c) {
  THandle h = static_cast<THandle>(ArgInt(c, 0));
  // The handle may name a sprite as well as a page. Sprites are looked up first, and a match is
  // swapped for its source page.
  if (const TSprite* s = FindSprite(h)) h = s->source;
  TPage* p = FindPage(h);
  if (!p) return PageError("get_alfapage : 指定ページが存在しません"), ReturnInt(c, 0);
  TPage* m = GetMaskPage(p);
  // A page without a mask gives 0 and no error.
  return ReturnInt(c, m ? static_cast<int32_t>(m->handle) : 0);
}

int grp_point_get(TBuiltinCall& c) {
  TPage* p = ArgPage(c, 0);
  if (!p) return PageError("grp_point_get : ページが存在しません"), ReturnInt(c, 0);
  int x = ArgInt(c, 1), y = ArgInt(c, 2);
  // Outside the page the answer is -1, which no pixel can produce because colours fill just the
  // low 24 bits.
  if (x < 0 || y < 0 || x >= p->width || y >= p->height) return ReturnInt(c, -1);
  // An 8-bit pixel is an index, so its colour comes from the palette entry, read as three bytes
  // from the blue field on. A 24-bit pixel starts at byte 3 * x of its row, so x 5 begins at byte
  // 15.
  const uint8_t* q = p->is8 ? &p->palette[p->Row(y)[x]].blue : p->Row(y) + 3 * x;
  // The first byte lands in the high position: bytes 10, 20, 30 give 0x0A141E.
  return ReturnInt(c, q[0] << 16 | q[1] << 8 | q[2]);
}

int grp_point_set(TBuiltinCall& c) {
  TPage* p = ArgPage(c, 0);
  if (!p) return PageError("grp_point_set : ページが存在しません"), ReturnInt(c, 0);
  int x = ArgInt(c, 1), y = ArgInt(c, 2);
  uint32_t colour = static_cast<uint32_t>(ArgInt(c, 3));
  // Points outside the page are ignored without a message.
  if (x < 0 || y < 0 || x >= p->width || y >= p->height) return ReturnInt(c, 0);
  if (p->is8) {
    // On an 8-bit page the value is a palette index cut to its low byte, so 0x123 stores 0x23.
    // grp_point_get returns the palette colour there, not this index.
    p->Row(y)[x] = static_cast<uint8_t>(colour);
  } else {
    uint8_t* q = p->Row(y) + 3 * x;
    // The same byte order as grp_point_get, so a colour read from one 24-bit page can be written
    // to another unchanged.
    q[0] = static_cast<uint8_t>(colour >> 16), q[1] = static_cast<uint8_t>(colour >> 8),
    q[2] = static_cast<uint8_t>(colour);
  }
  MarkDirtyRect(p, TPageRect{x, y, 1, 1});
  return ReturnInt(c, 0);
}

int grp_boxfill(TBuiltinCall& c) {
  TPage* p = ArgPage(c, 0);
  if (!p) return PageError("grp_boxfill : ページが存在しません"), ReturnInt(c, 0);
  TPageRect r = ArgRect(c, 1);
  FillPageRect(p, &r, static_cast<uint32_t>(ArgInt(c, 5)));
  return ReturnInt(c, 0);
}

int grp_extboxfill(TBuiltinCall& c) {
  TPage* p = ArgPage(c, 0);
  if (!p) return PageError("grp_extboxfill : ページが存在しません"), ReturnInt(c, 0);
  TPageRect r = ArgRect(c, 1);
  int64_t t = ArgInt(c, 6);
  // The script's 0 to 255 becomes a weight of 1 to 256: 0 gives 1, 255 gives 256, and values
  // outside are clamped. The sum is taken in 64 bits so that the largest int does not overflow
  // before the clamp.
  BlendFillPageRect(p, &r, static_cast<uint32_t>(ArgInt(c, 5)),
                    static_cast<int>(std::clamp<int64_t>(t + 1, 1, 256)));
  return ReturnInt(c, 0);
}

// Clipped rectangle of a 24-bit page for a per-byte change; false (reported) otherwise.
TPage* Page24Rect(TBuiltinCall& c, const char* missing, const char* eight, TPageRect* r) {
  TPage* p = ArgPage(c, 0);
  if (!p) return PageError(missing), nullptr;
  if (p->is8) return PageError(eight), nullptr;
  *r = ArgRect(c, 1);
  // A failed clip also gives null, but without a message, unlike the two cases above. Callers then
  // return 0 and touch no pixels.
  return ClipRectToPage(p, r) == 0 ? p : nullptr;
}

int grp_mulboxfill(TBuiltinCall& c) {
  TPageRect r;
  TPage* p = Page24Rect(c, "grp_mulboxfill : ページが存在しません",
                        "grp_mulboxfill : 256色には対応していません。", &r);
  if (!p) return ReturnInt(c, 0);
  // The rectangle has already been clipped by Page24Rect, and the same one is then marked dirty.
  MultiplyPageRect(p, r, static_cast<uint32_t>(ArgInt(c, 5)));
  MarkDirtyRect(p, r);
  return ReturnInt(c, 0);
}

int grp_reverse(TBuiltinCall& c) {
  TPageRect r;
  TPage* p =
      Page24Rect(c, "grp_reverse : ページが存在しません", "grp_reverse : 256色には対応していません。", &r);
  if (!p) return ReturnInt(c, 0);
  InvertPageRect(p, r);
  MarkDirtyRect(p, r);
  return ReturnInt(c, 0);
}

int grp_sepia(TBuiltinCall& c) {
  // Unlike the two handlers above, this one accepts 8-bit pages, so it does its own lookup and
  // clip instead of calling Page24Rect.
  TPage* p = ArgPage(c, 0);
  if (!p) return PageError("grp_sepia : ページが存在しません"), ReturnInt(c, 0);
  TPageRect r = ArgRect(c, 1);
  if (ClipRectToPage(p, &r)) return ReturnInt(c, 0);
  // An absent eighth argument gives 0, while a given one yields 1 to 256, so SepiaPageRect can
  // tell an explicit 0 from none.
  const int keep = c.argc > 7 ? std::clamp(ArgInt(c, 7), 0, 255) + 1 : 0;  // t clamped: bytes never wrap
  SepiaPageRect(p, r, static_cast<uint32_t>(ArgInt(c, 5)), static_cast<uint32_t>(ArgInt(c, 6)), keep);
  if (p->is8) {
    MarkAll(p);  // the palette changes the whole picture
  } else {
    MarkDirtyRect(p, r);
  }
  return ReturnInt(c, 0);
}

int grp_rgb(TBuiltinCall& c) {
  // The first argument goes into the low byte and the third into the high one: (1, 2, 3) gives
  // 0x030201. Each is cut to 8 bits, so 256 counts as 0. The layout is the one grp_point_set takes
  // for 24-bit pages.
  return ReturnInt(c, (ArgInt(c, 2) & 255) << 16 | (ArgInt(c, 1) & 255) << 8 | (ArgInt(c, 0) & 255));
}

// Letters after [ are optional arguments. They have to agree with the handlers, which read the
// required ones without a default: grp_sepia has seven of those and tests argc for the eighth.
constexpr TBuiltinRow kRows[] = {
    {0x83d81f59, "page_create", TBuiltinKind::kNormal, "ii[i", page_create},
    {0xf94b3586, "page_create_withalfa", TBuiltinKind::kNormal, "ii[i", page_create_withalfa},
    {0xc50dfd06, "page_release", TBuiltinKind::kNormal, "i", page_release},
    {0x5e4e3063, "page_drawmode", TBuiltinKind::kNormal, "ii", page_drawmode},
    {0x8d84b83f, "page_exists", TBuiltinKind::kNormal, "i", page_exists},
    {0xf8fd08f6, "page_len_x", TBuiltinKind::kNormal, "i", page_len_x},
    {0x65f2e980, "page_len_y", TBuiltinKind::kNormal, "i", page_len_y},
    {0xf9705332, "page_set_antidata", TBuiltinKind::kNormal, "ii", page_set_antidata},
    {0x70612db5, "get_alfapage", TBuiltinKind::kNormal, "i", get_alfapage},
    {0x4c310b4b, "grp_point_get", TBuiltinKind::kNormal, "iii", grp_point_get},
    {0x7e277952, "grp_point_set", TBuiltinKind::kNormal, "iiii", grp_point_set},
    {0xd01be374, "grp_boxfill", TBuiltinKind::kNormal, "iiiiii", grp_boxfill},
    {0xfddf6c40, "grp_extboxfill", TBuiltinKind::kNormal, "iiiiiii", grp_extboxfill},
    {0x61bae53c, "grp_mulboxfill", TBuiltinKind::kNormal, "iiiiii", grp_mulboxfill},
    {0x053fac99, "grp_reverse", TBuiltinKind::kNormal, "iiiii", grp_reverse},
    {0xfd128a61, "grp_sepia", TBuiltinKind::kNormal, "iiiiiii[i", grp_sepia},
    {0x924ee3eb, "grp_rgb", TBuiltinKind::kNormal, "iii", grp_rgb},
};

}  // namespace

const TBuiltinFamily kPageBuiltins{"page", kRows};

// Null when the handle names no page, so callers test the result before using it.
TPage* ArgPage(const TBuiltinCall& c, int k) { return FindPage(static_cast<THandle>(ArgInt(c, k))); }
bool PageError(const char* utf8_text) {
  ReportScriptError("%s", Jp(utf8_text));
  return false;
}
bool NamedPageError(const TBuiltinCall& c, const char* utf8_text) {
  // The name comes from the dispatch row, so a body shared by several built-ins reports the one
  // the script called.
  ReportScriptError("%s : %s", c.row->name, Jp(utf8_text));
  return false;
}

}  // namespace sorvin
