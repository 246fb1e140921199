/*
 * Drives the joystick polling with two fake pads held by the fixture's host and compares the key
 * changes it sends. Poll() empties the recorded keys, moves the fake clock on by 10 ms, polls once
 * and returns what was sent, so a list covers one poll only. Pad and key state carry over between
 * polls of a test: a key that stays down is not sent again, and the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/settings_store.h"
#include "tests/host/input_fixture.h"
#include "tests/support/temp_folder.h"

namespace sorvin::test {
namespace {

using Keys = std::vector<std::pair<uint32_t, bool>>;

class JoystickTest : public InputFixture {
 protected:
  void SetUp() override {
    // Set before the base fixture starts and put back only after it has ended, so that settings
    // used in between come from the temporary folder.
    SetSettingsRootForTesting(dir_.path());
    InputFixture::SetUp();
  }
  void TearDown() override {
    InputFixture::TearDown();
    SetSettingsRootForTesting({});
  }
  Keys Poll() {
    host.keys.clear();
    // 10 ms is the shortest step that lets a poll through; after 9 ms PollJoystick does nothing.
    host.real_ms += 10;
    PollJoystick();
    return host.keys;
  }
  TempFolder dir_;
};

TEST_F(JoystickTest, OffUntilTheGameChoosesAPad) {
  host.pads[0].attached = host.pads[1].attached = true;
  host.pads[1].buttons = 1;
  EXPECT_TRUE(Poll().empty());  // no second pad driving keys by default
  SetJoystickUse(1);
  EXPECT_EQ(host.menu_checks.back(), std::make_pair(40039, true));
  EXPECT_EQ(GetJoystickDeviceForTesting(), 0);
  host.pads[0].buttons = 4;  // button 3 counts as button 1
  EXPECT_EQ(Poll(), (Keys{{0x1B, true}}));
}

TEST_F(JoystickTest, AxisThresholdsAndModeOneKeys) {
  host.pads[0].attached = true;
  SetJoystickUse(1);
  struct Case {
    int32_t x, y;
    uint32_t buttons;
    Keys keys;
  } cases[] = {
      {10922, 32768, 0, {}},              // on the threshold: not yet
      {10921, 32768, 0, {{0x25, true}}},  // left
      {54613, 32768, 0, {{0x25, false}, {0x27, true}}},
      {32768, 0, 2, {{0x0D, true}, {0x26, true}, {0x27, false}}},
      {32768, 65535, 8, {{0x26, false}, {0x28, true}}},
  };
  // The rows share one pad without a reset, so a list holds only the changes from the row before:
  // at x 54613 the left key goes up as the right one goes down. Buttons 2 and 8 both hold 0x0D, so
  // going from one to the other sends nothing for it.
  for (const Case& c : cases) {
    host.pads[0].x = c.x;
    host.pads[0].y = c.y;
    host.pads[0].buttons = c.buttons;
    EXPECT_EQ(Poll(), c.keys) << c.x << "," << c.y;
  }
}

TEST_F(JoystickTest, PollsAtMostEvery10Ms) {
  host.pads[0].attached = true;
  SetJoystickUse(1);
  Poll();
  host.pads[0].buttons = 1;
  host.keys.clear();
  host.real_ms += 9;
  PollJoystick();
  EXPECT_TRUE(host.keys.empty());
  host.real_ms += 1;
  PollJoystick();
  EXPECT_EQ(host.keys, (Keys{{0x1B, true}}));
}

TEST_F(JoystickTest, ModeTwoMapsBothPadsAndFallsBackToTheFirst) {
  host.pads[0].attached = host.pads[1].attached = true;
  SetJoystickUse(2);
  SetJoystickMode(2);
  host.pads[1].buttons = 1;
  host.pads[1].y = 0;
  host.pads[0].buttons = 2;
  host.pads[0].x = 0;
  EXPECT_EQ(Poll(), (Keys{{0x27, true}, {0x68, true}, {'X', true}, {'J', true}}));
  host.pads[1].attached = false;
  host.pads[0].buttons = 0;
  // Only 'X' goes up here; the other three keys stay down, which is why the change of mode below
  // still has them to release.
  EXPECT_EQ(Poll(), (Keys{{'X', false}}));
  EXPECT_EQ(GetJoystickDeviceForTesting(), 0);
  // Back to mode 1: only the keys sent down are released.
  host.keys.clear();
  SetJoystickMode(1);
  EXPECT_EQ(host.keys, (Keys{{0x27, false}, {0x68, false}, {'J', false}}));
}

TEST_F(JoystickTest, BothChosenWithOnePadDrivesModeOneFromTheFirst) {
  host.pads[0].attached = true;
  SetJoystickUse(2);
  host.pads[0].buttons = 1;
  EXPECT_EQ(Poll(), (Keys{{0x1B, true}}));
}

TEST_F(JoystickTest, UnfocusedMovesAreTrackedButOnlyTheReleaseIsSent) {
  host.pads[0].attached = true;
  SetJoystickUse(1);
  Send(msg::kKillFocus);
  host.pads[0].buttons = 1;
  EXPECT_TRUE(Poll().empty());
  Send(msg::kSetFocus);
  // The button went down while unfocused and counts as already down, so regaining focus sends no
  // late press.
  EXPECT_TRUE(Poll().empty());
  host.pads[0].buttons = 0;
  EXPECT_EQ(Poll(), (Keys{{0x1B, false}}));
  Send(0x011F, static_cast<WParam>(0x0010) << 16);  // a menu opens
  host.pads[0].buttons = 1;
  EXPECT_TRUE(Poll().empty());
}

TEST_F(JoystickTest, AnUnreadableFirstPadTurnsTheJoystickOff) {
  host.pads[0].attached = true;
  SetJoystickUse(1);
  host.pads[0].attached = false;
  // The failed read sets the device to -1. Plugging the pad back in does not undo that, so the
  // held button gives no key.
  Poll();
  EXPECT_EQ(GetJoystickDeviceForTesting(), -1);
  host.pads[0].attached = true;
  host.pads[0].buttons = 1;
  EXPECT_TRUE(Poll().empty());
  SetJoystickMode(1);  // the kept device is off as well
  EXPECT_EQ(GetJoystickDeviceForTesting(), -1);
}

TEST_F(JoystickTest, SimulatedKeysGoThroughTheKeyMap) {
  host.pads[0].attached = true;
  SetJoystickUse(1);
  // Button 2 becomes 0x0D, which the key map turns into the decide code stamped with the current
  // time.
  host.pads[0].buttons = 2;
  for (auto [vk, down] : Poll()) {
    if (down)
      KeyDown(vk);
    else
      KeyUp(vk);
  }
  Tick();
  EXPECT_EQ(TakeInputEvent(kInputCodeDecide), now);
}

}  // namespace
}  // namespace sorvin::test
