// The development status strip drawn in the screen window's ImGui frame, under SDL's dummy
// driver: its text shows in the bottom rows, and a changed text asks for a paint.
#include "platform/status_strip.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/screen_texture.h"
#include "platform/text_encoding.h"
#include "platform/window_queue.h"
#include "platform/window_screen.h"

namespace sorvin {
namespace {

LResult Quiet(Window*, uint32_t, WParam, LParam) { return 0; }

// The brightest byte of the client rows [top, bottom) as last presented.
int Brightest(int top, int bottom) {
  std::vector<uint8_t> bgr;
  if (!ReadScreenPixels(Rect{0, top, 320, bottom}, &bgr)) return -1;
  return bgr.empty() ? -1 : *std::max_element(bgr.begin(), bgr.end());
}

TEST(StatusStrip, TheTextShowsUnderThePictureAndAChangeAsksForAPaint) {
  ClearMessageQueueForTesting();
  std::string error;
  auto window = OpenScreenWindow(Quiet, ScreenWindowOptions{Jp("テスト"), 320, 240}, &error);
  ASSERT_NE(window, nullptr) << error;
  window->BeginPaint();
  window->EndPaint();
  EXPECT_LT(Brightest(200, 240), 64) << "no strip yet: black";

  SetStatusStripText("ignored without a strip");
  EXPECT_EQ(GetStatusStripText(), "");
  CreateStatusStripWindow(Jp("ヘルプ 12 34"));
  EXPECT_TRUE(HasStatusStrip());
  window->Validate();
  SetStatusStripText("12 ");
  EXPECT_TRUE(window->invalid());
  window->Validate();
  SetStatusStripText("12 ");
  EXPECT_FALSE(window->invalid()) << "the same text asks for nothing";
  window->BeginPaint();
  window->EndPaint();
  EXPECT_GT(Brightest(200, 240), 128) << "the text is drawn in the bottom rows";
  EXPECT_LT(Brightest(0, 150), 64) << "the picture area above stays as painted";

  ResetStatusStripForTesting();
  window.reset();
  ClearMessageQueueForTesting();
}

}  // namespace
}  // namespace sorvin
