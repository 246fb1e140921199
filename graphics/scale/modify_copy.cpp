// Turned and scaled copies about the rectangles' centres: dispatch, centred copy and the
// rotated copy in 16.16 fixed point.
#include <cmath>

#include "graphics/blit/blit_internal.h"
#include "graphics/blit/blitters.h"
#include "graphics/pages/page_clip.h"
#include "graphics/pages/page_store.h"
#include "graphics/scale/scaled_copy.h"

namespace sorvin {
namespace {

// Copies unscaled, with the source's size centred in the destination rectangle. An odd difference
// rounds up when the source is smaller: width 2 in width 5 starts at (5 - 2 + 1) / 2 = 2.
void CentredCopy(const TPage* src, const TPageRect& srect, TPage* dst, const TPageRect& drect) {
  TPageRect s = srect;
  TPageRect d{SaturateInt32(int64_t{drect.x} + (int64_t{drect.w} - srect.w + 1) / 2),
              SaturateInt32(int64_t{drect.y} + (int64_t{drect.h} - srect.h + 1) / 2), srect.w, srect.h};
  if (ClipCopyRects(src, &s, dst, &d)) return;
  CopyPageRect(src, s, dst, d);
  if (TPage* dm = GetMaskPage(dst)) {
    // The clipped rectangles serve the masks too, because GetMaskPage returns only masks of their
    // page's size.
    if (const TPage* sm = GetMaskPage(src)) {
      CopyPageRect(sm, s, dm, d);
    } else {
      FillRectUnmarked(dm, d, 0);
    }
  }
}

void ScaledCopy(const TPage* src, const TPageRect& srect, TPage* dst, const TPageRect& drect, double xs,
                double ys) {
  HQGrpModifyCopy(src, srect, dst, drect, xs, ys);
  if (TPage* dm = GetMaskPage(dst)) {
    if (const TPage* sm = GetMaskPage(src)) {
      // Same rectangles and scales on pages of the same size, so the mask is clipped and sampled
      // exactly as the picture was.
      HQGrpModifyCopy(sm, srect, dm, drect, xs, ys);
    } else {
      TPageRect r = drect;
      if (!ClipRectToPage(dm, &r)) FillRectUnmarked(dm, r, 0);
    }
  }
}

// Coordinates must already lie inside both pages. An 8-bit destination takes the source byte as it
// is, which relies on GrpModifyCopy having turned away 24-bit sources for it.
void PutPixel(const TPage* src, int64_t x, int64_t y, TPage* dst, int dx, int dy) {
  const uint8_t* from = src->Row(static_cast<int32_t>(y));
  uint8_t* to = dst->Row(dy);
  if (dst->is8) {
    to[dx] = from[x];
  } else if (src->is8) {
    const TRgbQuad& p = src->palette[from[x]];
    to[3 * dx] = p.blue, to[3 * dx + 1] = p.green, to[3 * dx + 2] = p.red;
  } else {
    to[3 * dx] = from[3 * x], to[3 * dx + 1] = from[3 * x + 1], to[3 * dx + 2] = from[3 * x + 2];
  }
}

// Positions are 64-bit: steps reach 3.3e7 at the smallest scale, times page distances.
void RotatedCopy(const TPage* src, const TPageRect& srect, TPage* dst, const TPageRect& drect, double angle,
                 double xs, double ys) {
  // Centres come from the unclipped rectangles, so clipping cuts the picture without shifting it.
  const int64_t scx = int64_t{srect.x} + srect.w / 2, scy = int64_t{srect.y} + srect.h / 2;
  const int64_t dcx = int64_t{drect.x} + drect.w / 2, dcy = int64_t{drect.y} + drect.h / 2;
  TPageRect s = srect, d = drect;
  if (ClipRectToPage(src, &s) || ClipRectToPage(dst, &d)) return;
  const double theta = -angle * 0.017453292519444445;
  // Maps backwards, from destination to source: H and D are the source x and y steps for one pixel
  // right, G and C for one row down. At angle 0 and scale 2, H and C are 32768, half a source
  // pixel; at 90 degrees and scale 1, G is 65536 and D is -65536, a clockwise turn.
  const int64_t H = static_cast<int64_t>(std::cos(theta) * 65536 / xs);
  const int64_t G = static_cast<int64_t>(-std::sin(theta) * 65536 / xs);
  const int64_t D = static_cast<int64_t>(std::sin(theta) * 65536 / ys);
  const int64_t C = static_cast<int64_t>(std::cos(theta) * 65536 / ys);
  const int64_t x_lo = int64_t{s.x} << 16, x_hi = (int64_t{s.x} + s.w) << 16;
  const int64_t y_lo = int64_t{s.y} << 16, y_hi = (int64_t{s.y} + s.h) << 16;
  const TPage* src_mask = GetMaskPage(src);
  TPage* dst_mask = GetMaskPage(dst);
  for (int i = 0; i < d.h; ++i) {
    const int dy = d.y + i;
    int64_t X = (scx << 16) + H * (d.x - dcx) + G * (dy - dcy);
    int64_t Y = (scy << 16) + D * (d.x - dcx) + C * (dy - dcy);
    bool in_run = false;
    for (int j = 0; j < d.w; ++j, X += H, Y += D) {
      const bool inside = X >= x_lo && X < x_hi && Y >= y_lo && Y < y_hi;
      if (!inside) {
        // X and Y change linearly along the row, so once a row has left the source rectangle it
        // cannot enter it again.
        if (in_run) break;  // one run per row
        continue;
      }
      in_run = true;
      const int dx = d.x + j;
      PutPixel(src, X >> 16, Y >> 16, dst, dx, dy);
      // The mask changes only where a picture pixel was written; a source without a mask writes 0
      // there.
      if (dst_mask)
        dst_mask->Row(dy)[dx] = src_mask ? src_mask->Row(static_cast<int32_t>(Y >> 16))[X >> 16] : 0;
    }
  }
}

}  // namespace

void GrpModifyCopy(const TPage* src, const TPageRect& srect, TPage* dst, const TPageRect& drect, double angle,
                   double xs, double ys) {
  // Written as negated comparisons so that a NaN scale is refused as well. The lower bound also
  // limits the steps of the rotated copy.
  if (!(std::fabs(xs) > 0.002) || !(std::fabs(ys) > 0.002) || !std::isfinite(angle)) return;
  if (!std::isfinite(xs) || !std::isfinite(ys)) return;
  if (!src->is8 && dst->is8) return;
  // The angle counts in whole thousandths of a degree: 0.0005 and 720 both count as unturned,
  // while 0.002 goes to the rotated copy.
  if (std::fmod(std::trunc(angle * 1000), 360000.0) != 0) {
    RotatedCopy(src, srect, dst, drect, angle, xs, ys);
  } else if (xs == 1 && ys == 1) {
    CentredCopy(src, srect, dst, drect);
  } else {
    ScaledCopy(src, srect, dst, drect, xs, ys);
  }
}

}  // namespace sorvin
