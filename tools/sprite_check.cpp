// Shows a sprite over a background picture in the real window and writes what the window shows
// as a PPM file, for a check by eye under a virtual display:
//   xvfb-run -s "-screen 0 800x600x24" build/tools/sprite_check out.ppm
#include <cstdio>
#include <vector>

#include "graphics/pages/page_store.h"
#include "graphics/screen/compositor.h"
#include "graphics/screen/screen_view.h"
#include "graphics/sprites/sprite.h"
#include "graphics/sprites/sprite_step.h"
#include "platform/clock.h"
#include "tools/check_window.h"

using namespace sorvin;

namespace {

TPage* Background(int w, int h) {
  TPage* p = CreatePage24(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* q = p->Row(y) + 3 * x;
      q[0] = uint8_t(255 * y / h), q[1] = uint8_t(128 + ((x / 32 + y / 32) % 2) * 60),
      q[2] = uint8_t(255 * x / w);
    }
  return p;
}

// A red disc with a white ring on a mask: the corners stay transparent.
TPage* Disc(int size) {
  TPage* p = CreatePage24(size, size, false);
  TPage* m = CreatePage8(size, size, false);
  int c = size / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int d2 = (x - c) * (x - c) + (y - c) * (y - c);
      uint8_t* q = p->Row(y) + 3 * x;
      bool ring = d2 > (c - 8) * (c - 8);
      q[0] = ring ? 255 : 30, q[1] = ring ? 255 : 30, q[2] = 255;
      m->Row(y)[x] = d2 <= c * c ? 0 : 255;
    }
  AttachMaskPage(p, m, true);
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  const char* out = argc > 1 ? argv[1] : "sprite_check.ppm";
  std::unique_ptr<Window> window = OpenCheckWindow("sprite check", 320, 240);
  if (!window) return 1;
  TPage* front = CreatePage24(320, 240, false);
  ShowFrontBuffer(front);
  CreateFrontDirtyGrid(1);
  TPage* bg = Background(320, 240);
  StartSpriteMove(CreateSprite(bg, 0, 0, 320, 240, front), 0, 0, 0);
  TSprite* disc = CreateSprite(Disc(96), 0, 0, 96, 96, front);
  StartSpriteMove(disc, 180, 90, 0);
  disc->transparency = 40;
  for (int i = 0; i < 10; ++i) {
    ComposeFrame();
    PumpMessages();
    SleepMs(20);
  }
  if (!WriteWindowPpm(out, 320, 240)) return 1;
  DestroyWindow(window.get());
  return 0;
}
