// Copies, blends and mosaics between pages.
#include <algorithm>
#include <cmath>

#include "graphics/blit/blitters.h"
#include "graphics/builtins/builtin_families.h"
#include "graphics/builtins/page_builtins.h"
#include "graphics/pages/dirty_sink.h"
#include "graphics/pages/page_clip.h"
#include "graphics/pages/page_store.h"
#include "graphics/scale/scaled_copy.h"
#include "platform/random.h"

namespace sorvin {
namespace {

// The size is held in s alone at first: d is read with a width and height of 0, and the handlers
// use its size only after ClipCopyRects has been given both rectangles by pointer.
struct CopyArgs {
  TPage* src = nullptr;
  TPage* dst = nullptr;
  TPageRect s{}, d{};
};

// src, sx, sy, w, h, dst, dx, dy: both pages checked, the source first, and reported under
// the built-in's own name; false after an error.
bool ReadCopyArgs(TBuiltinCall& c, CopyArgs& a) {
  // With both pages missing, only the source's message appears, because the first failure returns.
  a.src = ArgPage(c, 0);
  if (!a.src) return NamedPageError(c, "転送元ページが存在しません");
  a.dst = ArgPage(c, 5);
  if (!a.dst) return NamedPageError(c, "転送先ページが存在しません");
  a.s = TPageRect{ArgInt(c, 1), ArgInt(c, 2), ArgInt(c, 3), ArgInt(c, 4)};
  a.d = TPageRect{ArgInt(c, 6), ArgInt(c, 7), 0, 0};
  return true;
}

// The start of the plain copy and swap: pages, their depths (a swap needs the same depth both
// ways) and the clip. False when there is nothing to do.
bool StartPlainCopy(TBuiltinCall& c, bool same_depth, CopyArgs& a) {
  if (!ReadCopyArgs(c, a)) return false;
  // An 8-bit source may go to a 24-bit page in a copy, but never the other way round. A swap
  // writes in both directions, so same_depth refuses that mix too.
  if (!a.src->is8 && a.dst->is8) return NamedPageError(c, "24Bit->8Bitのコピーです");
  if (same_depth && a.src->is8 && !a.dst->is8) return NamedPageError(c, "8Bit->24Bitのコピーです");
  return ClipCopyRects(a.src, &a.s, a.dst, &a.d) == 0;
}

// Copies the picture, then its mask with the same clipped rectangles. Each refusal, and a clip
// that leaves nothing, still returns 0 to the script.
int grp_copy(TBuiltinCall& c) {
  CopyArgs a;
  if (!StartPlainCopy(c, false, a)) return ReturnInt(c, 0);
  CopyPageRect(a.src, a.s, a.dst, a.d);
  // Mask rectangles follow only when both masks are live pages of their pictures' sizes.
  TPage* ma = GetMaskPage(a.src);
  TPage* mb = GetMaskPage(a.dst);
  // No second clip is made for the masks: the rectangles were clipped against the pictures, so
  // this relies on each mask having its picture's size.
  if (ma && mb) CopyPageRect(ma, a.s, mb, a.d);
  MarkDirtyRect(a.dst, a.d);
  return ReturnInt(c, 0);
}

// Exchanges the two areas, masks included. Both pages change, so both rectangles are marked dirty,
// where a copy marks only the destination.
int grp_swap(TBuiltinCall& c) {
  CopyArgs a;
  if (!StartPlainCopy(c, true, a)) return ReturnInt(c, 0);
  SwapPageRect(a.src, a.s, a.dst, a.d);
  TPage* ma = GetMaskPage(a.src);
  TPage* mb = GetMaskPage(a.dst);
  if (ma && mb) SwapPageRect(ma, a.s, mb, a.d);
  MarkDirtyRect(a.dst, a.d);
  MarkDirtyRect(a.src, a.s);
  return ReturnInt(c, 0);
}

// Blends onto a 24-bit page from a source of either depth. A mask on the source selects the masked
// blend, while a mask on the destination is left as it was, unlike in grp_copy.
int grp_extcopy(TBuiltinCall& c) {
  CopyArgs a;
  if (!ReadCopyArgs(c, a)) return ReturnInt(c, 0);
  // The comma runs the error report and drops its result, so the handler still returns through
  // ReturnInt.
  if (a.dst->is8) return NamedPageError(c, "転送先に8ビットは指定できません"), ReturnInt(c, 0);
  if (ClipCopyRects(a.src, &a.s, a.dst, &a.d)) return ReturnInt(c, 0);
  // A missing level counts as 0, and others are held to a byte: 300 becomes 255 and -5 becomes 0.
  int t = std::clamp(ArgIntOr(c, 8, 0), 0, 255);
  if (GetMaskPage(a.src))
    MaskedBlendCopy(a.src, a.s, a.dst, a.d, t);
  else
    BlendCopy(a.src, a.s, a.dst, a.d, t);
  MarkDirtyRect(a.dst, a.d);
  return ReturnInt(c, 0);
}

// Shared body of the two 8-bit multiply copies. It checks the depths and clips first, so op is
// called only for two 8-bit pages with something left to copy.
int PlaneCopy(TBuiltinCall& c, void (*op)(const TPage*, const TPageRect&, TPage*, const TPageRect&)) {
  CopyArgs a;
  if (!ReadCopyArgs(c, a)) return ReturnInt(c, 0);
  if (!a.src->is8 || !a.dst->is8)
    return NamedPageError(c, "転送元、転送先共にに8ビットしか指定できません"), ReturnInt(c, 0);
  if (ClipCopyRects(a.src, &a.s, a.dst, &a.d)) return ReturnInt(c, 0);
  op(a.src, a.s, a.dst, a.d);
  MarkDirtyRect(a.dst, a.d);
  return ReturnInt(c, 0);
}

// TAlphaTable: the first 256 elements of the array's fastest dimension, clamped to 0..255.
bool ReadAlphaTable(const TBuiltinCall& c, int k, uint8_t table[256]) {
  TRefArray* arr = ArgArray(c, k);
  // On false the table has not been written, so callers must return without using it.
  if (!arr || arr->dim1 < 256) return false;
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(std::clamp(arr->cells()[i].i, 0, 255));
  return true;
}

int grp_mulcopy(TBuiltinCall& c) { return PlaneCopy(c, MulCopy8); }
int grp_revmulcopy(TBuiltinCall& c) { return PlaneCopy(c, RevMulCopy8); }

// Blends through a temporary mask made by passing the base page through the script's table.
// Arguments 0 to 7 are the usual copy, 8 is the base page and 9 the array.
int grp_alfa_tabled_copy(TBuiltinCall& c) {
  CopyArgs a;
  if (!ReadCopyArgs(c, a)) return ReturnInt(c, 0);
  TPage* base = ArgPage(c, 8);
  if (!base) return NamedPageError(c, "αのベースページが存在しません"), ReturnInt(c, 0);
  if (!base->is8) return NamedPageError(c, "αのページが８ビットでは有りません"), ReturnInt(c, 0);
  if (!a.src->is8 && a.dst->is8) return NamedPageError(c, "24Bit->8Bitのコピーです"), ReturnInt(c, 0);
  // The blend writes 24-bit pixels: an 8-bit destination would overrun its rows.
  if (a.dst->is8) return NamedPageError(c, "転送先に8ビットは指定できません"), ReturnInt(c, 0);
  uint8_t table[256];
  if (!ReadAlphaTable(c, 9, table)) return NamedPageError(c, "配列の要素が不足しています。"), ReturnInt(c, 0);
  // The last early return stands before the mapped page is made; a return added between there and
  // FreePage would leak that page.
  if (ClipCopyRects(a.src, &a.s, a.dst, &a.d)) return ReturnInt(c, 0);
  TPage* m = MakeMappedPage8(base, table);
  // The mask stands in for the source's own only when it covers the whole source picture.
  if (MaskedBlendCopyThrough(a.src, m, a.s, a.dst, a.d, 0)) MarkDirtyRect(a.dst, a.d);
  FreePage(m, true);
  return ReturnInt(c, 0);
}

// Works on whole pages: there are no rectangle arguments, so the full destination is marked dirty.
int make_alfa_table(TBuiltinCall& c) {
  TPage* s = ArgPage(c, 0);
  if (!s) return NamedPageError(c, "転送元ページが存在しません"), ReturnInt(c, 0);
  TPage* d = ArgPage(c, 1);
  if (!d) return NamedPageError(c, "転送先ページが存在しません"), ReturnInt(c, 0);
  if (!s->is8) return NamedPageError(c, "転送元αのページが８ビットでは有りません"), ReturnInt(c, 0);
  if (!d->is8) return NamedPageError(c, "転送先αのページが８ビットでは有りません"), ReturnInt(c, 0);
  uint8_t table[256];
  if (!ReadAlphaTable(c, 2, table)) return NamedPageError(c, "配列の要素が不足しています。"), ReturnInt(c, 0);
  MapPage8ThroughTable(s, d, table);
  MarkDirtyRect(d, TPageRect{0, 0, d->width, d->height});
  return ReturnInt(c, 0);
}

bool ReadScaleArgs(TBuiltinCall& c, CopyArgs& a, TPageRect& dr) {
  if (!ReadCopyArgs(c, a)) return false;
  dr = TPageRect{ArgInt(c, 6), ArgInt(c, 7), ArgInt(c, 8), ArgInt(c, 9)};
  return true;
}

int grp_modify_copy(TBuiltinCall& c) {
  CopyArgs a;
  TPageRect dr;
  if (!ReadScaleArgs(c, a, dr)) return ReturnInt(c, 0);
  double angle = ArgFloat(c, 10), xs = ArgFloat(c, 11), ys = ArgFloat(c, 12);
  // A NaN or infinite angle or scale ends the call without drawing and without a message.
  if (!std::isfinite(angle) || !std::isfinite(xs) || !std::isfinite(ys)) return ReturnInt(c, 0);
  GrpModifyCopy(a.src, a.s, a.dst, dr, angle, xs, ys);
  MarkDirtyRect(a.dst, dr);
  return ReturnInt(c, 0);
}

// Scales the picture into dr and then, when both pages have masks, the mask with the same two
// rectangles. grp_modify_copy leaves masks alone.
int grp_modcopy(TBuiltinCall& c) {
  CopyArgs a;
  TPageRect dr;
  if (!ReadScaleArgs(c, a, dr)) return ReturnInt(c, 0);
  GrpModCopy(a.src, a.s, a.dst, dr);
  TPage* ma = GetMaskPage(a.src);
  TPage* mb = GetMaskPage(a.dst);
  if (ma && mb) GrpModCopy(ma, a.s, mb, dr);
  MarkDirtyRect(a.dst, dr);
  return ReturnInt(c, 0);
}

// Fills each cell of a grid over the destination with the average of three randomly chosen source
// pixels from the matching cell.
int make_mosaic(TBuiltinCall& c) {
  CopyArgs a;
  if (!ReadCopyArgs(c, a)) return ReturnInt(c, 0);
  // Raised before the clip, so a width or height of 0 or less still covers one pixel.
  a.s.w = std::max(a.s.w, 1), a.s.h = std::max(a.s.h, 1);
  if (a.src->is8 || a.dst->is8) return NamedPageError(c, "8Bitには対応していません"), ReturnInt(c, 0);
  const int cell = std::max(ArgInt(c, 8), 1);  // a cell below 1 would divide by zero
  if (ClipCopyRects(a.src, &a.s, a.dst, &a.d)) return ReturnInt(c, 0);
  const TPageRect& d = a.d;
  // Centres the grid so that the cut cells at both edges share the remainder. For d.x 0, d.w 10
  // and cell 4, x0 is 1 - 4 = -3, and the cells start at -3, 1, 5 and 9, showing widths of 1, 4, 4
  // and 1.
  const int x0 = d.x + (d.w % cell) / 2 - cell, y0 = d.y + (d.h % cell) / 2 - cell;
  // Counted in 64 bits because a very large cell added to ox could pass the range of int.
  for (int64_t ox = x0; ox < d.x + d.w; ox += cell) {
    for (int64_t oy = y0; oy < d.y + d.h; oy += cell) {
      const int l = static_cast<int>(std::max<int64_t>(ox, d.x)),
                t = static_cast<int>(std::max<int64_t>(oy, d.y));
      const int cw = static_cast<int>(std::min<int64_t>(ox + cell, d.x + d.w)) - l;
      const int ch = static_cast<int>(std::min<int64_t>(oy + cell, d.y + d.h)) - t;
      // When the cell divides the size evenly, the first cell lies wholly outside: for a width of
      // 8 and cell 4 it runs from -4 to 0, so cw is 0. Skipping it also keeps the remainders below
      // from dividing by zero.
      if (cw <= 0 || ch <= 0) continue;
      const int sx = a.s.x + l - d.x, sy = a.s.y + t - d.y;
      const uint8_t* px[3];
      for (auto& p : px) {
        // Row before column, three times per cell: changing this order, or skipping a draw,
        // changes which pixels a given random sequence picks. The same pixel may be picked twice.
        int r = EngineRand() % ch;
        int col = EngineRand() % cw;
        p = a.src->Row(sy + r) + 3 * (sx + col);
      }
      // px points into the source page, so the average is finished before the cell is written. A
      // mosaic of an area onto itself therefore samples each cell unaltered. Samples of 10, 11 and
      // 13 give 34 / 3 = 11.
      uint8_t colour[3];
      for (int i = 0; i < 3; ++i) colour[i] = static_cast<uint8_t>((px[1][i] + px[2][i] + px[0][i]) / 3);
      for (int x = 0; x < cw; ++x) std::copy(colour, colour + 3, a.dst->Row(t) + 3 * (l + x));
      // Row t is already filled, so the other rows are copied from it, starting at 1.
      for (int y = 1; y < ch; ++y)
        std::copy(a.dst->Row(t) + 3 * l, a.dst->Row(t) + 3 * (l + cw), a.dst->Row(t + y) + 3 * l);
    }
  }
  MarkDirtyRect(a.dst, d);
  return ReturnInt(c, 0);
}

// The letters must agree with how the handler reads its arguments: i with ArgInt, f with ArgFloat,
// a with ArgArray. Those after [ may be left out, so they are read with a fallback.
constexpr TBuiltinRow kRows[] = {
    {0x56bbba3a, "grp_copy", TBuiltinKind::kNormal, "iiiiiiii", grp_copy},
    {0x87113971, "grp_swap", TBuiltinKind::kNormal, "iiiiiiii", grp_swap},
    {0x30636d6e, "grp_extcopy", TBuiltinKind::kNormal, "iiiiiiii[i", grp_extcopy},
    {0xa361d9f7, "grp_mulcopy", TBuiltinKind::kNormal, "iiiiiiii", grp_mulcopy},
    {0x4697d2dd, "grp_revmulcopy", TBuiltinKind::kNormal, "iiiiiiii", grp_revmulcopy},
    {0xe5e4e2ff, "grp_alfa_tabled_copy", TBuiltinKind::kNormal, "iiiiiiiiia", grp_alfa_tabled_copy},
    {0x3cad3884, "make_alfa_table", TBuiltinKind::kNormal, "iia", make_alfa_table},
    {0xac796720, "grp_modify_copy", TBuiltinKind::kNormal, "iiiiiiiiiifff", grp_modify_copy},
    {0xda675785, "grp_modcopy", TBuiltinKind::kNormal, "iiiiiiiiii", grp_modcopy},
    {0x9ac11f47, "make_mosaic", TBuiltinKind::kNormal, "iiiiiiiii", make_mosaic},
};

}  // namespace

// The extern declaration in builtin_families.h gives this constant external linkage; without that
// include it would be local to this file.
const TBuiltinFamily kCopyBuiltins{"copy", kRows};

}  // namespace sorvin
