// Synthetic input queued from another thread reaches the screen window as the messages of real
// keys and clicks, positions in client pixels below the menu bar.
#include "platform/synthetic_input.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/window_queue.h"
#include "platform/window_screen.h"

namespace sorvin {
namespace {

std::vector<Message> g_input;
// Records input messages and passes everything on to the default handling. Character messages are
// left out, since they would upset the tests' count of one down and one up message per key.
LResult KeepInput(Window* w, uint32_t m, WParam wp, LParam lp) {
  if (msg::IsInputMessage(m) && m != msg::kChar) g_input.push_back(Message{w, m, wp, lp, nullptr});
  return DefWindowProc(w, m, wp, lp);
}

class SyntheticInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearMessageQueueForTesting();
    // With a bar of 20 pixels, a position that was not corrected for it would show: the tests
    // expect the pushed coordinates back unchanged.
    SetScreenMenuBarHeight(20);
    std::string error;
    window_ = OpenScreenWindow(KeepInput, ScreenWindowOptions{"synthetic", 320, 240}, &error);
    ASSERT_NE(window_, nullptr) << error;
    // Start-up messages are drained and dropped, so the tests see only what they push.
    Pump();
    g_input.clear();
  }
  void TearDown() override {
    window_.reset();
    SetScreenMenuBarHeight(0);
    ClearMessageQueueForTesting();
  }
  // Returns as soon as the queue is empty and does not wait, so the pushing thread has to be
  // joined first.
  static void Pump() {
    Message m;
    while (PeekMessage(m)) DispatchMessage(m);
  }
  std::unique_ptr<Window> window_;
};

TEST_F(SyntheticInputTest, KeysArriveAsTheirVirtualKeysDownThenUp) {
  const uint32_t keys[] = {vk::kReturn, vk::kEscape, vk::kSpace, 'C', '0', '7', vk::kLeft};
  std::thread([&] {
    for (uint32_t k : keys) {
      EXPECT_TRUE(PushSyntheticKey(k, true));
      EXPECT_TRUE(PushSyntheticKey(k, false));
    }
  }).join();
  Pump();
  // Stops here on a wrong count, because the loop indexes the records in pairs: 7 keys give 14
  // messages.
  ASSERT_EQ(g_input.size(), 2 * std::size(keys));
  for (size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(g_input[2 * i].message, msg::kKeyDown) << i;
    EXPECT_EQ(g_input[2 * i].wParam, keys[i]) << i;
    EXPECT_EQ(g_input[2 * i + 1].message, msg::kKeyUp) << i;
    EXPECT_EQ(g_input[2 * i + 1].wParam, keys[i]) << i;
  }
}

TEST_F(SyntheticInputTest, ClicksAreSinglePressesAtClientPositions) {
  std::thread([] {
    EXPECT_TRUE(PushSyntheticMouseMove(7, 8));
    // Two quick clicks on one spot are what real input could report as a double click.
    for (int n = 0; n < 2; ++n) {
      EXPECT_TRUE(PushSyntheticMouseButton(0, true, 4, 5));
      EXPECT_TRUE(PushSyntheticMouseButton(0, false, 4, 5));
    }
    EXPECT_TRUE(PushSyntheticMouseButton(1, true, 30, 40));
    // The refused button also queues nothing: the list below ends with the right button's press.
    EXPECT_FALSE(PushSyntheticMouseButton(3, true, 30, 40)) << "no such button";
  }).join();
  Pump();
  std::vector<uint32_t> messages;
  for (const Message& m : g_input) messages.push_back(m.message);
  EXPECT_EQ(messages, (std::vector<uint32_t>{msg::kMouseMove, msg::kLButtonDown, msg::kLButtonUp,
                                             msg::kLButtonDown, msg::kLButtonUp, msg::kRButtonDown}))
      << "a second click is no double click";
  ASSERT_EQ(g_input.size(), 6u);
  EXPECT_EQ(msg::PointX(g_input[0].lParam), 7);
  EXPECT_EQ(msg::PointY(g_input[0].lParam), 8);
  EXPECT_EQ(msg::PointY(g_input[1].lParam), 5);
  EXPECT_EQ(msg::PointX(g_input[5].lParam), 30);
  EXPECT_EQ(msg::PointY(g_input[5].lParam), 40);
}

}  // namespace
}  // namespace sorvin
