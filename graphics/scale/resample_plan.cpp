#include "graphics/scale/resample_plan.h"

#include <algorithm>
#include <atomic>

#include "graphics/blit/blend_rows.h"
#include "graphics/scale/scaled_copy.h"

namespace sorvin {
namespace {

bool Runs(TResamplePath path) { return path != TSimdPath::kSse2 && SimdPathRuns(path); }

TResamplePath ChoosePath() {
  const std::vector<TResamplePath> paths = AvailableResamplePaths();
  return paths.back();
}

// Chosen at the first use; a forced path replaces it.
std::atomic<TResamplePath>& CurrentPath() {
  static std::atomic<TResamplePath> path{ChoosePath()};
  return path;
}

}  // namespace

std::vector<TResamplePath> AvailableResamplePaths() {
  std::vector<TResamplePath> paths;
  for (TResamplePath p : {TResamplePath::kPlain, TResamplePath::kSsse3, TResamplePath::kAvx2}) {
    if (Runs(p)) paths.push_back(p);
  }
  return paths;
}

bool ForceResamplePath(TResamplePath path) {
  if (!Runs(path)) return false;
  CurrentPath().store(path, std::memory_order_relaxed);
  return true;
}

TResamplePlan::TResamplePlan(int bpp, int count, int32_t start, int32_t step)
    : bpp_(bpp), count_(count), start_(start), step_(step) {
  if (count <= 0) return;
  const int64_t bytes = int64_t{bpp} * count;
  // The samples never pass the last one's right neighbour; no read may either.
  const int64_t limit = bpp * (((start + int64_t{count - 1} * step) >> 14) + 2);
  const int64_t full = bytes / 8;
  offsets_.resize(full), lanes_.resize(16 * full), fracs_.resize(8 * full);
  int64_t x = start;  // the sample of the current byte, whose channel is c
  int c = 0, g = 0;
  for (; g < full; ++g) {
    int64_t left[8], lo = INT64_MAX, hi = 0;
    int16_t* fracs = &fracs_[8 * g];
    for (int i = 0; i < 8; ++i) {
      left[i] = bpp * (x >> 14) + c;
      fracs[i] = static_cast<int16_t>((x & 16383) << 1);
      lo = std::min(lo, left[i]);
      hi = std::max(hi, left[i] + bpp + 1);
      if (++c == bpp) c = 0, x += step;
    }
    const int64_t offset = std::min(lo, limit - 16);
    if (hi - lo > 16 || offset < 0) break;
    offsets_[g] = static_cast<int32_t>(offset);
    uint8_t* lanes = &lanes_[16 * g];
    for (int i = 0; i < 8; ++i)
      lanes[2 * i] = static_cast<uint8_t>(left[i] - offset), lanes[2 * i + 1] = 0x80;
  }
  offsets_.resize(g), lanes_.resize(16 * g), fracs_.resize(8 * g);
}

void TResamplePlan::Run(uint8_t* out, const uint8_t* row) const {
  const TResamplePath path = CurrentPath().load(std::memory_order_relaxed);
  int done = 0;  // whole groups
#if defined(__SSE2__)
  const TResampleGroups groups{offsets_.data(), lanes_.data(), fracs_.data(), this->groups()};
  if (groups.count > 0 && path != TResamplePath::kPlain) {
    (path == TResamplePath::kAvx2 ? ResampleGroupsAvx2 : ResampleGroupsSsse3)(out, row, groups, bpp_);
    done = groups.count;
  }
#endif
  // The plain routine goes on from the first pixel the groups did not finish; it writes the
  // bytes of that pixel they did write again, with the same values.
  const int k = 8 * done / bpp_;
  const int32_t x = start_ + k * step_;
  if (bpp_ == 3) {
    ResampleRow24(out + 3 * k, row, count_ - k, x, step_);
  } else {
    ResampleRow8(out + k, row, count_ - k, x, step_);
  }
}

void LerpScaledRows(uint8_t* out, const uint8_t* a, const uint8_t* b, int count, int weight) {
#if defined(__SSE2__)
  if (CurrentPath().load(std::memory_order_relaxed) == TResamplePath::kAvx2) {
    LerpRowsAvx2(out, a, b, count, weight);
    return;
  }
#endif
  LerpRows(out, a, b, count, weight);
}

}  // namespace sorvin
