// Plays a movie in a rectangle over a game picture in the real window and writes what the
// window shows as a PPM file, for a check by eye under a virtual display:
//   ffmpeg -f lavfi -i testsrc=size=160x120:rate=25:duration=3 clip.mpg
//   xvfb-run -s "-screen 0 800x600x24" build/tools/movie_check clip.mpg out.ppm
#include <cstdio>

#include "graphics/pages/page_store.h"
#include "graphics/screen/screen_view.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "sound/movie_window.h"
#include "tools/check_window.h"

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
  std::unique_ptr<Window> window = OpenCheckWindow("movie check", kWidth, kHeight);
  if (!window) return 1;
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
  if (!WriteWindowPpm(out, kWidth, kHeight)) return 1;
  CloseMovie();
  DestroyWindow(window.get());
  return 0;
}
