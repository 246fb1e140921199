// Draws a Japanese sentence through the engine's own text path (platform fonts, 4x smoothing,
// decorations) and writes it as a PNG, for a check by eye:
//   build/tools/text_check out.png
#include <cstdio>
#include <fstream>

#include "graphics/blit/blitters.h"
#include "graphics/pages/page_store.h"
#include "graphics/text/text_render.h"
#include "platform/text_encoding.h"
#include "tests/support/image_writers.h"

using namespace sorvin;

// Draws four sample lines on one 24-bit page, each with its own face, size, font mode and
// decoration, and then copies the page into a PNG. The font mode is not part of the style, so it
// is set before each line is drawn. The text state and the pages are released last, once the
// pixels have been copied out.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  const int w = 640, h = 200;
  TPage* page = CreatePage24(w, h, false);
  TPageRect all{0, 0, w, h};
  FillPageRect(page, &all, 0x803020);
  struct Line {
    const char* face;
    int32_t size, mode;
    uint32_t decoration;
    const char* text;
  } lines[] = {
      {"ＭＳ ゴシック", 20, 1, 0xFFFFFFFF, "吾輩は猫である。名前はまだ無い。ABC abc 123"},
      {"ＭＳ 明朝", 20, 1, 0x01000000, "どこで生れたかとんと見当がつかぬ。（縁取り）"},
      {"ＭＳ ゴシック", 36, 1, 0x00000000, "影つき「テキスト」！"},
      {"ＭＳ ゴシック", 20, 0, 0xFFFFFFFF, "等倍描画：なめらかでない文字"},
  };
  int32_t y = 8;
  for (const Line& l : lines) {
    SetFontMode(l.mode);
    TFontStyle s;
    SetStyleFace(s, Jp(l.face));
    s.size = l.size;
    s.width = l.size / 2;
    s.decoration = l.decoration;
    s.x = 8;
    s.y = y;
    DrawTextLine(s, page, Jp(l.text), nullptr, false);
    // The step follows the size of the line just drawn: the lines start at 8, 44, 80 and 132, and
    // the last ends within the 200 rows.
    y += l.size + 16;
  }
  test::PngSpec png;
  png.width = w;
  png.height = h;
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = page->Row(r) + 3 * x;
      // The page stores blue first and the PNG takes red first, so the bytes are swapped here.
      png.samples.insert(png.samples.end(), {p[2], p[1], p[0]});
    }
  const std::string bytes = test::WritePng(png);
  std::ofstream(argv[1], std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ReleaseTextRenderState();
  FreeAllPages();
  return 0;
}
