// Bilinear scaled copy in 14-bit fixed point (16384 = one source pixel), split over workers
// for tall sources.
#include <cmath>
#include <cstdlib>

#include "graphics/blit/blend_rows.h"
#include "graphics/pages/debug_output.h"
#include "graphics/pages/page_clip.h"
#include "graphics/scale/copy_workers.h"
#include "graphics/scale/resample_plan.h"
#include "graphics/scale/scaled_copy.h"
#include "host/message_box.h"

namespace sorvin {
namespace {

constexpr int kThreadedMinRows = 80;
// Steps above this could overflow the start arithmetic for extreme rectangles; at such a step
// at most one sample could land in any page, so drawing nothing loses nothing visible.
constexpr int64_t kMaxStep = int64_t{1} << 29;

// Written before any worker starts; only read by the workers.
struct THQCopyJob {
  const TPage* src;
  TPage* dst;
  int sx, sy, sw, sh;
  int dx, dy, dw, dh;
  int64_t stepX, startX, stepY, startY;
};

// One axis: step, start and both trims. False when nothing is left.
bool SetUpAxis(double scale, int64_t src_centre, int64_t dst_centre, int s0, int slen, int& d0, int& dlen,
               int64_t& step, int64_t& start) {
  if (!(scale > 0)) return false;
  const double st = std::trunc(16384.0 / scale);
  if (!(st >= 1) || st > static_cast<double>(kMaxStep)) return false;
  step = static_cast<int64_t>(st);
  start = src_centre * 16384 - step * (dst_centre - d0) + step / 2 - 8192;
  const int64_t lo = int64_t{s0} * 16384;
  while (start < lo) {
    ++d0, --dlen, start += step;
    if (dlen <= 0) return false;
  }
  // Every sample keeps its right (lower) neighbour inside the clipped source.
  const int64_t hi = (int64_t{s0} + slen) * 16384 - 16384;
  while (dlen > 0 && start + (dlen - 1) * step >= hi) --dlen;
  return dlen > 0;
}

// Destination rows [first, end) counted from dy, with two row buffers of this worker. Every row
// samples the same columns, so the plan made once for the copy resamples each of them.
void HQGrpModifyCopyRows(const THQCopyJob& job, const TResamplePlan& plan, TRowRange range, uint8_t* upper,
                         uint8_t* lower) {
  const auto resample = [&](int y, uint8_t* out) { plan.Run(out, job.src->Row(y)); };
  const int bytes = job.dw * job.dst->BytesPerPixel();
  int64_t prev_y0 = -2;
  for (int r = range.first; r < range.end; ++r) {
    const int64_t y = job.startY + r * job.stepY;
    const int64_t y0 = y >> 14;
    if (y0 == prev_y0 + 1) {
      std::swap(upper, lower);  // the previous lower row is this upper row
      resample(static_cast<int>(y0 + 1), lower);
    } else if (y0 != prev_y0) {
      resample(static_cast<int>(y0), upper);
      resample(static_cast<int>(y0 + 1), lower);
    }
    prev_y0 = y0;
    uint8_t* out = job.dst->Row(job.dy + r) + static_cast<size_t>(job.dx) * job.dst->BytesPerPixel();
    LerpScaledRows(out, lower, upper, bytes, static_cast<int>((y >> 6) & 255));
  }
}

}  // namespace

int HQGrpModifyCopy(const TPage* src, const TPageRect& srect, TPage* dst, const TPageRect& drect, double xs,
                    double ys) {
  const int64_t scx = int64_t{srect.x} + srect.w / 2, scy = int64_t{srect.y} + srect.h / 2;
  const int64_t dcx = int64_t{drect.x} + drect.w / 2, dcy = int64_t{drect.y} + drect.h / 2;
  TPageRect s = srect, d = drect;
  if (ClipRectToPage(src, &s) || ClipRectToPage(dst, &d)) return 0;
  THQCopyJob job{src, dst, s.x, s.y, s.w, s.h, d.x, d.y, d.w, d.h, 0, 0, 0, 0};
  if (!SetUpAxis(xs, scx, dcx, s.x, s.w, job.dx, job.dw, job.stepX, job.startX)) return 0;
  if (!SetUpAxis(ys, scy, dcy, s.y, s.h, job.dy, job.dh, job.stepY, job.startY)) return 0;
  // Checked once here rather than in every worker: one trace line, and none off the main thread.
  if (src->is8 != dst->is8) {
    GraphicsDebugOutput("HQGrpModifyCopy NotSupportFormat\n");
    return 0;
  }

  int parts = 1;
  if (job.sh >= kThreadedMinRows) {
    const int n = CopyProcessorCount();
    parts = n >= 4 ? 4 : n >= 2 ? 2 : 1;
  }
  std::vector<TRowRange> ranges;
  const int q = job.dh / parts;
  for (int i = 0; i < parts; ++i) ranges.push_back(TRowRange{i * q, i + 1 == parts ? job.dh : (i + 1) * q});

  // Buffers come from the main thread: an allocation failure box must not open on a worker.
  const size_t buffer_bytes = 3 * static_cast<size_t>(job.dw) + 256;
  std::vector<uint8_t*> buffers;
  for (int i = 0; i < 2 * parts; ++i) buffers.push_back(static_cast<uint8_t*>(CheckedMalloc(buffer_bytes)));
  const TResamplePlan plan(dst->BytesPerPixel(), job.dw, static_cast<int32_t>(job.startX),
                           static_cast<int32_t>(job.stepX));
  RunRowRanges(ranges, [&](size_t i, TRowRange range) {
    HQGrpModifyCopyRows(job, plan, range, buffers[2 * i], buffers[2 * i + 1]);
  });
  for (uint8_t* b : buffers) std::free(b);
  return parts;
}

}  // namespace sorvin
