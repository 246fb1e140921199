// Where the game picture lies in the window client area. The presenter pushes its placement
// whenever its view changes, so the input layer maps the pointer without asking upward.
#pragma once

#include <cstdint>

namespace sorvin {

// Window x = origin_x + page x * scale_x / 1000 (likewise y); the picture covers painted_w by
// painted_h window pixels from the origin, the far edges included.
struct TPicturePlacement {
  int64_t origin_x = 0, origin_y = 0;
  int32_t scale_x = 1000, scale_y = 1000;  // per mille, at least 1
  int32_t painted_w = 0, painted_h = 0;
};

// Copied; null: no presenter yet, window and page pixels are the same and the picture is the
// CLIENT_* area, its far edges excluded.
void SetPicturePlacement(const TPicturePlacement* placement);

// One placement's mapping, saturated to the int range.
int32_t PlacedWindowToPageX(const TPicturePlacement& p, int32_t x);
int32_t PlacedWindowToPageY(const TPicturePlacement& p, int32_t y);
int32_t PlacedPageToWindowX(const TPicturePlacement& p, int32_t x);
int32_t PlacedPageToWindowY(const TPicturePlacement& p, int32_t y);
bool IsPlacedPointOnPicture(const TPicturePlacement& p, int32_t x, int32_t y);

// The pushed placement's mapping, as the input layer uses it.
int32_t PointerToPageX(int32_t x);
int32_t PointerToPageY(int32_t y);
int32_t PageToPointerX(int32_t x);
int32_t PageToPointerY(int32_t y);
bool IsPointerOnPicture(int32_t x, int32_t y);

}  // namespace sorvin
