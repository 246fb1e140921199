/*
 * Converts between window and page pixels from an origin and a per-mille scale, in 64-bit
 * arithmetic clamped to 32 bits at the end. The pushed placement is copied into one shared value
 * that the pointer functions use, while the Placed functions work on the placement they are given.
 * With none pushed, points pass through unchanged.
 */
#include "host/input_picture.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "host/settings_env.h"

namespace sorvin {
namespace {

std::optional<TPicturePlacement> g_placement;

int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// With origin 100 and scale 1500, window 400 gives 300 * 1000 / 1500 = page 200, and ToWindow
// takes 200 back to 400. A scale of 0 would divide by zero.
int32_t ToPage(int64_t origin, int32_t scale, int32_t x) { return Saturate((x - origin) * 1000 / scale); }
int32_t ToWindow(int64_t origin, int32_t scale, int32_t x) {
  return Saturate(int64_t{x} * scale / 1000 + origin);
}

}  // namespace

void SetPicturePlacement(const TPicturePlacement* placement) {
  if (placement)
    g_placement = *placement;
  else
    g_placement.reset();
}

int32_t PlacedWindowToPageX(const TPicturePlacement& p, int32_t x) {
  return ToPage(p.origin_x, p.scale_x, x);
}
int32_t PlacedWindowToPageY(const TPicturePlacement& p, int32_t y) {
  return ToPage(p.origin_y, p.scale_y, y);
}
int32_t PlacedPageToWindowX(const TPicturePlacement& p, int32_t x) {
  return ToWindow(p.origin_x, p.scale_x, x);
}
int32_t PlacedPageToWindowY(const TPicturePlacement& p, int32_t y) {
  return ToWindow(p.origin_y, p.scale_y, y);
}

// Tested in window pixels because the page division truncates: one pixel left of the origin at
// scale 2000 would also map to page 0.
bool IsPlacedPointOnPicture(const TPicturePlacement& p, int32_t x, int32_t y) {
  int64_t px = x - p.origin_x, py = y - p.origin_y;
  return px >= 0 && px <= p.painted_w && py >= 0 && py <= p.painted_h;
}

int32_t PointerToPageX(int32_t x) { return g_placement ? PlacedWindowToPageX(*g_placement, x) : x; }
int32_t PointerToPageY(int32_t y) { return g_placement ? PlacedWindowToPageY(*g_placement, y) : y; }
int32_t PageToPointerX(int32_t x) { return g_placement ? PlacedPageToWindowX(*g_placement, x) : x; }
int32_t PageToPointerY(int32_t y) { return g_placement ? PlacedPageToWindowY(*g_placement, y) : y; }

bool IsPointerOnPicture(int32_t x, int32_t y) {
  if (g_placement) return IsPlacedPointOnPicture(*g_placement, x, y);
  return x >= 0 && y >= 0 && x < GetClientWidthSetting() && y < GetClientHeightSetting();
}

}  // namespace sorvin
