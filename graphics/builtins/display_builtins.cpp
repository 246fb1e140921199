// The view rectangle, window size and full-screen modes.
#include "graphics/builtins/builtin_families.h"
#include "graphics/pages/image_limits.h"
#include "graphics/screen/screen_view.h"
#include "host/display_modes.h"
#include "host/settings_env.h"
#include "vm/exec/run_mode.h"

namespace sorvin {
namespace {

struct TViewRect {
  int32_t x = 0, y = 0, w = 0, h = 0;  // w 0: not set yet, the game screen
};
TViewRect g_view;

// The fallback is worked out at each call and not stored, so it follows the client size settings
// until view_set is given a usable size.
TViewRect RememberedView() {
  TViewRect v = g_view;
  if (v.w <= 0) v = {0, 0, GetClientWidthSetting(), GetClientHeightSetting()};
  return v;
}

// Script sizes outside this range would make a window or view of no (or absurd) size.
bool SaneSize(int64_t w, int64_t h) { return w >= 1 && h >= 1 && w <= kMaxImageSide && h <= kMaxImageSide; }
bool SaneZoom(int32_t z) { return z >= 1 && z <= kMaxScale; }

// The size comes first in the arguments and the optional position after it. A refused size leaves
// the remembered view as it was.
int view_set(TBuiltinCall& c) {
  TViewRect v{ArgIntOr(c, 2, 0), ArgIntOr(c, 3, 0), ArgInt(c, 0), ArgInt(c, 1)};
  if (!SaneSize(v.w, v.h)) return ReturnInt(c, 0);
  g_view = v;
  SetScreenView(v.x, v.y, v.w, v.h, -1, -1);
  return ReturnInt(c, 0);
}

// Sets the window to W by H and zooms the remembered view inside it. All sizes and zooms are
// checked before anything is changed.
int window_resize(TBuiltinCall& c) {
  int32_t W = ArgInt(c, 0), H = ArgInt(c, 1);
  int32_t zx = ArgIntOr(c, 2, 1000), zy = ArgIntOr(c, 3, 1000);
  if (!SaneSize(W, H) || !SaneZoom(zx) || !SaneZoom(zy)) return ReturnInt(c, 0);
  TViewRect v = RememberedView();
  SetScreenView(v.x, v.y, v.w, v.h, zx, zy);
  // Zooms are in thousandths, and the product needs 64 bits for large views. A view 800 wide at
  // 1500 becomes 1200.
  int64_t zoomed_w = int64_t{v.w} * zx / 1000, zoomed_h = int64_t{v.h} * zy / 1000;
  // Centres the zoomed view: in a window 1280 wide, a view of 1200 gives -(1280 - 1200) / 2 = -40.
  // A view larger than the window gives a positive offset.
  SetScreenOffset(static_cast<int32_t>(-(W - zoomed_w) / 2), static_cast<int32_t>(-(H - zoomed_h) / 2));
  SetScreenSize(W, H, GetRunMode() == kRunDevelopment);
  ApplyWindowedRect();
  FitWindowToWorkArea();
  ApplyWindowedRect();
  return ReturnInt(c, 0);
}

int screenmode_len_x(TBuiltinCall& c) {
  return ReturnInt(c, FindFullScreenWidth(ArgInt(c, 0), ArgInt(c, 1)));
}
int screenmode_len_y(TBuiltinCall& c) {
  return ReturnInt(c, FindFullScreenHeight(ArgInt(c, 0), ArgInt(c, 1)));
}

constexpr TBuiltinRow kRows[] = {
    {0x09c43040, "view_set", TBuiltinKind::kNormal, "ii[ii", view_set},
    {0x29098ec0, "window_resize", TBuiltinKind::kNormal, "ii[ii", window_resize},
    {0xf63ed9ae, "screenmode_len_x", TBuiltinKind::kNormal, "ii", screenmode_len_x},
    {0x2159ebe0, "screenmode_len_y", TBuiltinKind::kNormal, "ii", screenmode_len_y},
};

}  // namespace

const TBuiltinFamily kDisplayBuiltins{"display", kRows};

}  // namespace sorvin
