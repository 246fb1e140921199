// Plays a movie in a rectangle over a game picture in the real window and writes what the
// window shows as a PPM file, for a check by eye under a virtual display:
//   ffmpeg -f lavfi -i testsrc=size=160x120:rate=25:duration=3 clip.mpg
//   xvfb-run -s "-screen 0 800x600x24" build/tools/movie_check clip.mpg out.ppm
#include <cstdio>
#include <vector>

#include "graphics/pages/page_store.h"
#include "graphics/screen/screen_view.h"
#include "host/main_window.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/screen_texture.h"
#include "platform/window_screen.h"
#include "sound/movie_window.h"

using namespace sorvin;

namespace {

constexpr int kWidth = 320, kHeight = 240;

// Diagonal stripes, so the movie's edges show against them.
void DrawBackground(TPage* p) {
  for (int y = 0; y < p->height; ++y)
    for (int x = 0; x < p->width; ++x) {
      uint8_t* q = p->Row(y) + 3 * x;
      const bool stripe = (x + y) / 16 % 2 == 0;
      q[0] = stripe ? 200 : 60, q[1] = stripe ? 60 : 40, q[2] = stripe ? 40 : 160;
    }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: movie_check CLIP [OUT.ppm]\n");
    return 2;
  }
  const char* out = argc > 2 ? argv[2] : "movie_check.ppm";
  ScreenWindowOptions o;
  o.title = "movie check";
  o.client_width = kWidth, o.client_height = kHeight;
  std::string error;
  std::unique_ptr<Window> window = OpenScreenWindow(MainWndProc, o, &error);
  if (!window) {
    std::fprintf(stderr, "no window: %s\n", error.c_str());
    return 1;
  }
  SetMainWindow(window.get());
  TPage* front = CreatePage24(kWidth, kHeight, false);
  DrawBackground(front);
  ShowFrontBuffer(front);
  PlayMovie(AbsoluteHostPath(argv[1]), 80, 60, 160, 120);
  if (!IsMoviePlaying()) {
    std::fprintf(stderr, "the movie does not play\n");
    return 1;
  }
  // About a second of the movie, as the interpreter's ticks would show it.
  for (int i = 0; i < 100; ++i) {
    StepMovie();
    PumpMessages();
    SleepMs(10);
  }
  std::vector<uint8_t> bgr;
  if (!ReadScreenPixels(Rect{0, 0, kWidth, kHeight}, &bgr)) return 1;
  FILE* f = std::fopen(out, "wb");
  if (!f) return 1;
  std::fprintf(f, "P6\n%d %d\n255\n", kWidth, kHeight);
  for (size_t i = 0; i < bgr.size(); i += 3) {
    uint8_t rgb[3] = {bgr[i + 2], bgr[i + 1], bgr[i]};
    std::fwrite(rgb, 1, 3, f);
  }
  std::fclose(f);
  CloseMovie();
  DestroyWindow(window.get());
  return 0;
}
