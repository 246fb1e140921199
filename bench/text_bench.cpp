// Text drawing: a page of 400 full-width characters from a warm glyph cache, and one glyph
// rendered and filtered without the cache, each against plain FreeType (FT_Load_Char +
// FT_Render_Glyph, monochrome) of the same characters at the same size in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "bench/ratio_measure.h"
#include "graphics/pages/page_store.h"
#include "graphics/text/active_glyph_cache.h"
#include "graphics/text/glyph_builder.h"
#include "graphics/text/history.h"
#include "graphics/text/message_console.h"
#include "graphics/text/message_layout.h"
#include "graphics/text/text_render.h"
#include "host/file_layer.h"
#include "platform/fonts/plain_render.h"
#include "platform/fonts/raster_font.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "tests/support/temp_folder.h"

namespace sorvin {
namespace {

constexpr int kLines = 20, kPerLine = 20;

// 20 lines of 20 kana and kanji from the start-up list.
std::vector<std::string> PageLines() {
  const std::string& list = GlyphCacheCharList();
  std::vector<std::string> lines;
  for (int l = 0; l < kLines; ++l)
    lines.push_back(list.substr(static_cast<size_t>(100 + l * 2 * kPerLine), 2 * kPerLine));
  return lines;
}

int32_t RenderPlain(fonts::TPlainRender& plain, const std::string& text) {
  int32_t sum = 0;
  for (size_t i = 0; i < text.size(); i += sjis::CharLength(text, i)) {
    sum += plain.RenderChar(fonts::Cp932IndexToUnicode(sjis::CharIndexAt(text, i)));
  }
  return sum;
}

TFontStyle BenchStyle() {
  TFontStyle s;
  s.face = Jp("ＭＳ ゴシック");
  return s;
}

void WarmPage(benchmark::State& state) {
  test::TempFolder folder;
  SetSaveFolder(folder.path().string());
  TPage* page = CreatePage24(640, 480, false);
  LoadGlyphCache(BenchStyle().face, 20, 10);
  TFontStyle s = BenchStyle();
  s.match = GlyphCacheMatches(s, DrawingFactor());
  const std::vector<std::string> lines = PageLines();
  auto draw_page = [&] {
    for (int l = 0; l < kLines; ++l) {
      s.y = l * 24;
      DrawTextLine(s, page, lines[l], nullptr, false);
    }
  };
  draw_page();  // fills the cache
  auto plain = fonts::TPlainRender::Open(s.face, 80, 80);
  if (!plain || s.match != 1) {
    state.SkipWithError("no Japanese face or no cache match");
    return;
  }
  bench::MeasureAgainst(state, "x_freetype", draw_page, [&] {
    for (const std::string& line : lines) benchmark::DoNotOptimize(RenderPlain(*plain, line));
  });
  FlushGlyphCache();
  FreePage(page, true);
  SetSaveFolder("");
}

void ColdGlyph(benchmark::State& state) {
  TPage* page = CreatePage24(640, 480, false);
  TFontStyle s = BenchStyle();
  const std::string glyph = Jp("漢");
  auto plain = fonts::TPlainRender::Open(s.face, 80, 80);
  if (!plain) {
    state.SkipWithError("no Japanese face");
    return;
  }
  bench::MeasureAgainst(
      state, "x_freetype", [&] { DrawTextLine(s, page, glyph, nullptr, false); },
      [&] { benchmark::DoNotOptimize(RenderPlain(*plain, glyph)); });
  FreePage(page, true);
}

// One message of three lines laid out, broken and drawn in the message window, as a frame of
// a game shows it; "of_60Hz_frame" is its share of a 60 Hz frame (it must stay under 0.1).
void MessagePage(benchmark::State& state) {
  test::TempFolder folder;
  SetSaveFolder(folder.path().string());
  TPage* page = CreatePage24(640, 480, false);
  LoadGlyphCache(BenchStyle().face, 20, 10);
  TMessageConsole& m = Console();
  m.style = BenchStyle();
  m.style.match = GlyphCacheMatches(m.style, DrawingFactor());
  m.style.page = page->handle;
  m.style.window_x = 20, m.style.window_y = 360, m.style.window_w = 600, m.style.window_h = 100;
  m.window_open = 1;
  std::string text;
  for (const std::string& line : PageLines()) text += line;
  text = text.substr(0, 2 * 75);  // 75 full-width characters: three lines of the window
  auto show = [&] {
    m.style.x = m.style.window_x;
    m.style.y = m.style.window_y;
    AppendMessageText(text);
    while (RunMessageStep(2) == 1) {
    }
  };
  show();  // fills the cache
  auto plain = fonts::TPlainRender::Open(m.style.face, 80, 80);
  if (!plain || m.style.match != 1) {
    state.SkipWithError("no Japanese face or no cache match");
    return;
  }
  const double seconds = bench::MeasureAgainst(state, "x_freetype", show,
                                               [&] { benchmark::DoNotOptimize(RenderPlain(*plain, text)); });
  state.counters["of_60Hz_frame"] = seconds * 60;
  ResetMessageConsoleForTesting();
  ClearHistory();
  FlushGlyphCache();
  FreePage(page, true);
  SetSaveFolder("");
}

}  // namespace
}  // namespace sorvin

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("WarmCachePage400", sorvin::WarmPage)->UseRealTime();
  benchmark::RegisterBenchmark("ColdGlyph", sorvin::ColdGlyph)->UseRealTime();
  benchmark::RegisterBenchmark("MessagePage3Lines", sorvin::MessagePage)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sorvin::ReleaseTextRenderState();
  sorvin::FreeAllPages();
  return 0;
}
