// ComposeFrame per frame at 800x600 under a fake clock advanced 12 ms a frame, headless. These
// are absolute times (each says so in its label): there is no other compositor to run beside.
#include <benchmark/benchmark.h>

#include <vector>

#include "graphics/pages/page_store.h"
#include "graphics/scale/copy_workers.h"
#include "graphics/screen/compositor.h"
#include "graphics/screen/screen_surface.h"
#include "graphics/screen/screen_view.h"
#include "graphics/sprites/sprite.h"
#include "graphics/sprites/sprite_step.h"
#include "platform/clock.h"

namespace sorvin {
namespace {

FakeClock g_clock{1000};

// Counts the runs the compositor hands to the window.
class CountingSurface : public ScreenSurface {
 public:
  void InvalidateRect(const Rect& r) override { ++runs; }
  void InvalidateAll() override {}
  void Fill(const Rect&, uint32_t) override {}
  void Blit(const TPage*, int32_t, int32_t, int32_t, int32_t) override {}
  int64_t runs = 0;
};

struct Scene {
  CountingSurface surface;
  TPage* front;
  Scene() {
    SetClock(&g_clock);
    SetSpriteClock([] { return static_cast<int32_t>(g_clock.NowMs()); });
    SetScreenSurface(&surface);
    front = CreatePage24(800, 600, false);
    ShowFrontBuffer(front);
    CreateFrontDirtyGrid(1);
    TPage* bg = CreatePage24(800, 600, false);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 2400; ++x) bg->Row(y)[x] = static_cast<uint8_t>(x ^ y);
    Add(bg, 0, 0);
  }
  ~Scene() {
    ReleaseSpriteAll();
    ResetScreenViewForTesting();
    FreeAllPages();
    SetScreenSurface(nullptr);
    SetSpriteClock(nullptr);
    SetClock(nullptr);
  }
  TSprite* Add(TPage* p, int x, int y) {
    TSprite* s = CreateSprite(p, 0, 0, p->width, p->height, front);
    s->x = x, s->y = y;
    return s;
  }
  void Run(benchmark::State& state) {
    ComposeFrame();
    surface.runs = 0;
    for (auto _ : state) {
      g_clock.Advance(12);
      ComposeFrame();
    }
    state.counters["runs_per_frame"] = benchmark::Counter(double(surface.runs) / state.iterations());
    state.SetLabel("ms a frame, no baseline");
  }
};

TPage* Solid(int w, int h, uint8_t v) {
  TPage* p = CreatePage24(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 3 * w; ++x) p->Row(y)[x] = v;
  return p;
}

void BM_Idle(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 8; ++i) scene.Add(Solid(64, 64, 40 * i), 90 * i, 100);
  scene.Run(state);
}

void BM_CrossFade(benchmark::State& state) {
  Scene scene;
  TSprite* top = scene.Add(Solid(800, 600, 200), 0, 0);
  const int32_t keys[] = {0, 500, 255, 500};  // fades out and in again for ever
  DefineKeyTrack(top->alfa, keys, SpriteNow(), 0);
  scene.Run(state);
}

// n sprites of 32x32 over the background, each given a new target every 50 frames; ms a frame
// is the figure (the targets are 0.5 ms for 200 and 2.5 ms for 1000, on one core).
void MovingSprites(benchmark::State& state, int n) {
  Scene scene;
  std::vector<TSprite*> sprites;
  for (int i = 0; i < n; ++i)
    sprites.push_back(scene.Add(Solid(32, 32, uint8_t(i)), (i * 37) % 760, (i * 53) % 560));
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 50 == 0)
      for (size_t i = 0; i < sprites.size(); ++i)
        StartSpriteMove(sprites[i], (int(i) * 91 + frame * 7) % 760, (int(i) * 29 + frame * 3) % 560, 600);
    g_clock.Advance(12);
    ComposeFrame();
  }
  state.SetLabel("ms a frame, no baseline");
}

void BM_200MovingSprites(benchmark::State& state) { MovingSprites(state, 200); }
void BM_1000MovingSprites(benchmark::State& state) { MovingSprites(state, 1000); }

void BM_RotatingScalingSprite(benchmark::State& state) {
  Scene scene;
  TSprite* s = scene.Add(Solid(160, 120, 90), 400, 300);
  StartSpriteRotation(s, 360, 2000, true);
  const int32_t keys[] = {0x3f800000, 700, 0x3fc00000, 700};  // 1.0 and 1.5
  DefineKeyTrack(s->xtrack, keys, SpriteNow(), 0x3f800000);
  DefineKeyTrack(s->ytrack, keys, SpriteNow(), 0x3f800000);
  scene.Run(state);
}

// The whole view scaled to 1200x900; the argument is the workers' processor count (0: the
// machine's, 1: one core). s_per_px is wall time per scaled pixel.
void BM_ScaledPresent(benchmark::State& state) {
  Scene scene;
  SetCopyProcessorCountForTesting(static_cast<int>(state.range(0)));
  SetScreenScale(800, 600, 1500, 1500);
  for (auto _ : state) InvalidateScreenRect(nullptr);
  SetCopyProcessorCountForTesting(0);
  state.counters["s_per_px"] = benchmark::Counter(1200.0 * 900 * state.iterations(),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel("time a scaled present, no baseline");
}

BENCHMARK(BM_Idle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossFade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_200MovingSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_1000MovingSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotatingScalingSprite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaledPresent)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("processors")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace sorvin

BENCHMARK_MAIN();
