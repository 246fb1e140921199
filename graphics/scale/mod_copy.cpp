// Nearest-neighbour stretch and shrink of a source rectangle onto a destination rectangle,
// with integer error counters. Rectangle arithmetic is 64-bit for any script values.
#include <algorithm>
#include <cstring>

#include "graphics/pages/page_clip.h"
#include "graphics/scale/scaled_copy.h"

namespace sorvin {
namespace {

struct TRect64 {
  int64_t x, y, w, h;
};

bool Clip64(TRect64& r, int64_t width, int64_t height) {
  if (r.x < 0) r.w += r.x, r.x = 0;
  if (r.y < 0) r.h += r.y, r.y = 0;
  if (r.x + r.w > width) r.w = width - r.x;
  if (r.y + r.h > height) r.h = height - r.y;
  return r.w > 0 && r.h > 0;
}

// The source part that the clipped destination [d0, d0 + dlen) shows, when the unclipped
// destination [p0, p0 + plen) shows [s0, s0 + slen): the scale plen / slen is kept.
void ShrinkSourceAxis(int64_t& s0, int64_t& slen, int64_t dlen, int64_t p0, int64_t plen) {
  if (dlen == plen) return;
  const int64_t end = s0 + slen;
  if (p0 < 0) s0 += (-p0) * slen / plen;
  slen = std::clamp<int64_t>(dlen * slen / plen, 1, end - s0);
}

void ScaleRow(const TPage* src, const TRect64& S, int sy, TPage* dst, const TRect64& D, int dy) {
  const uint8_t* from = src->Row(sy) + S.x * src->BytesPerPixel();
  uint8_t* to = dst->Row(dy) + D.x * dst->BytesPerPixel();
  const int n = static_cast<int>(D.w), m = static_cast<int>(S.w);
  if (src->is8 && !dst->is8) {
    if (n < m) {
      ShrinkRowPaletted(to, n, from, m, src->palette);
    } else {
      StretchRowPaletted(to, n, from, m, src->palette);
    }
  } else if (n == m) {
    std::memmove(to, from, static_cast<size_t>(n) * src->BytesPerPixel());
  } else if (src->is8) {
    n < m ? ShrinkRow8(to, n, from, m) : StretchRow8(to, n, from, m);
  } else {
    n < m ? ShrinkRow24(to, n, from, m) : StretchRow24(to, n, from, m);
  }
}

// D.h > S.h: each source row is scaled once and repeated by copying the destination row.
void StretchRows(const TPage* src, const TRect64& S, TPage* dst, const TRect64& D) {
  const size_t bytes = static_cast<size_t>(D.w) * dst->BytesPerPixel();
  int64_t e = D.h - 1, sy = S.y;
  ScaleRow(src, S, static_cast<int>(sy), dst, D, static_cast<int>(D.y));
  for (int64_t r = 1; r < D.h; ++r) {
    const int dy = static_cast<int>(D.y + r);
    e -= S.h;
    if (e < 0) {
      e += D.h;
      if (sy + 1 < S.y + S.h) ++sy;
      ScaleRow(src, S, static_cast<int>(sy), dst, D, dy);
    } else {
      std::memcpy(dst->Row(dy) + D.x * dst->BytesPerPixel(), dst->Row(dy - 1) + D.x * dst->BytesPerPixel(),
                  bytes);
    }
  }
}

// D.h <= S.h.
void GrpModCopyShrink(const TPage* src, const TRect64& S, TPage* dst, const TRect64& D) {
  int64_t e = S.h / 2, sy = S.y - 1;
  for (int64_t r = 0; r < D.h; ++r) {
    do {
      e -= D.h;
      if (sy + 1 < S.y + S.h) ++sy;
    } while (e >= 0);
    ScaleRow(src, S, static_cast<int>(sy), dst, D, static_cast<int>(D.y + r));
    e += S.h;
  }
}

}  // namespace

void GrpModCopy(const TPage* src, const TPageRect& srect, TPage* dst, const TPageRect& drect) {
  if (!src->is8 && dst->is8) return;
  TRect64 S{srect.x, srect.y, srect.w, srect.h};
  if (!Clip64(S, src->width, src->height)) return;
  // The destination part that shows the clipped source (for an overhanging source).
  TRect64 P{drect.x, drect.y, drect.w, drect.h};
  if (S.w != srect.w || S.x != srect.x) {
    if (srect.x < 0) P.x += int64_t{-int64_t{srect.x}} * drect.w / srect.w;
    P.w = P.w * S.w / srect.w;
  }
  if (S.h != srect.h || S.y != srect.y) {
    if (srect.y < 0) P.y += int64_t{-int64_t{srect.y}} * drect.h / srect.h;
    P.h = P.h * S.h / srect.h;
  }
  TRect64 D = P;
  if (!Clip64(D, dst->width, dst->height)) return;
  ShrinkSourceAxis(S.x, S.w, D.w, P.x, P.w);
  ShrinkSourceAxis(S.y, S.h, D.h, P.y, P.h);
  if (D.h > S.h) {
    StretchRows(src, S, dst, D);
  } else {
    GrpModCopyShrink(src, S, dst, D);
  }
}

}  // namespace sorvin
