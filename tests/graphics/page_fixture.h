// Small pages built in code, and a fixture that leaves no page store state behind.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "graphics/pages/dirty_sink.h"
#include "graphics/pages/page_store.h"
#include "graphics/scale/copy_workers.h"

namespace sorvin::test {

using Px = std::array<uint8_t, 3>;

class PageTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    FreeAllPages();
    ResetSharedHandlesForTesting();
    SetDirtyRectSink(nullptr);
    SetCopyProcessorCountForTesting(0);
    FailNextWorkerStartsForTesting(0);
  }
};

inline Px Get24(const TPage* p, int x, int y) {
  const uint8_t* q = p->Row(y) + 3 * x;
  return Px{q[0], q[1], q[2]};
}
inline void Set24(TPage* p, int x, int y, Px v) {
  uint8_t* q = p->Row(y) + 3 * x;
  q[0] = v[0], q[1] = v[1], q[2] = v[2];
}

// Each pixel tells where it came from: B = x, G = y, R = tag.
inline TPage* CoordPage24(int w, int h, uint8_t tag = 7) {
  TPage* p = CreatePage24(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Set24(p, x, y, Px{uint8_t(x), uint8_t(y), tag});
  return p;
}

// 8-bit pixels hold x + 16 * y; the palette maps index i to (i, 255 - i, 3).
inline TPage* CoordPage8(int w, int h) {
  TPage* p = CreatePage8(w, h, false);
  for (int i = 0; i < 256; ++i) p->palette[i] = TRgbQuad{uint8_t(i), uint8_t(255 - i), 3, 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p->Row(y)[x] = uint8_t(x + 16 * y);
  return p;
}

inline TPage* FilledPage24(int w, int h, Px v) {
  TPage* p = CreatePage24(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Set24(p, x, y, v);
  return p;
}

inline TPage* FilledPage8(int w, int h, uint8_t v) {
  TPage* p = CreatePage8(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p->Row(y)[x] = v;
  return p;
}

// Every pixel byte of the page, rows without padding.
inline std::vector<uint8_t> Pixels(const TPage* p) {
  std::vector<uint8_t> v;
  for (int y = 0; y < p->height; ++y) v.insert(v.end(), p->Row(y), p->Row(y) + p->width * p->BytesPerPixel());
  return v;
}

}  // namespace sorvin::test
