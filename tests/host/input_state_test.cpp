/*
 * Feeds key, mouse and focus messages to the input code under a fake clock and reads the codes
 * back. Messages change the live state, while IsInputDown and TakeInputEvent answer from the
 * snapshot made by the last Tick, so a change shows only after the next one. A press leaves a time
 * stamp that can be taken for under 60 ms and counts as down for under 15 ms, apart from the held
 * flag; many tests therefore wait 20 or 100 ms to see the flag alone. The named groups are aliases
 * of one fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/host/input_fixture.h"

namespace sorvin::test {
namespace {

using InputTiming = InputFixture;

TEST_F(InputTiming, APressCountsFor60MsAndIsDownFor15) {
  struct Case {
    int32_t after;
    int32_t taken;
    int32_t down;
  } cases[] = {{0, 5000, 1}, {14, 5000, 1}, {15, 5000, 0}, {59, 5000, 0}, {60, 0, 0}};
  for (const Case& c : cases) {
    // The reset drops the stamp of the case before, and the clock goes back to 5000, so the taken
    // value is the same press time whatever the offset.
    ResetInput();
    now = 5000;
    KeyDown(0x0D);
    KeyUp(0x0D);  // released at once: "down" only by the stamp
    Tick(c.after);
    EXPECT_EQ(IsInputDown(kInputCodeDecide), c.down != 0) << c.after;
    EXPECT_EQ(TakeInputEvent(kInputCodeDecide), c.taken) << c.after;
  }
}

TEST_F(InputTiming, TakingClearsTheLiveTimeOnlySoTheSnapshotStillShowsIt) {
  KeyDown(0x0D);
  Tick();
  EXPECT_EQ(TakeInputEvent(kInputCodeDecide), 5000);
  EXPECT_EQ(TakeInputEvent(kInputCodeDecide), 5000);  // the same cycle sees it again
  EXPECT_EQ(IsInputDown(kInputCodeDecide), 1);        // still held
  // The new snapshot copies the cleared live time, so the press is gone although the key is still
  // held.
  Tick(1);
  EXPECT_EQ(TakeInputEvent(kInputCodeDecide), 0);
}

TEST_F(InputTiming, TheSnapshotChangesOnlyOncePerTick) {
  Tick();
  KeyDown(0x58);  // X: decide
  EXPECT_EQ(IsInputDown(kInputCodeDecide), 0);
  EXPECT_EQ(TakeInputEvent(kInputCodeDecide), 0);  // clears the live time before any snapshot
  KeyDown(0x58);
  Tick();
  EXPECT_EQ(IsInputDown('X'), 1);
  KeyUp(0x58);
  // The release has reached the live state only; the snapshot still says down. The 20 ms below
  // then outlast the 15 ms in which the stamp alone would read as down.
  EXPECT_EQ(IsInputDown('X'), 1);
  Tick(20);
  EXPECT_EQ(IsInputDown('X'), 0);
}

TEST_F(InputTiming, WheelPressesAreCodes33And34WithoutDownFlags) {
  Send(msg::kMouseWheel, static_cast<WParam>(120) << 16);
  // The upper word of wParam is the signed wheel delta. Going through uint16_t keeps -120 as
  // 0xFF88 and stops the sign from filling the bits above that word.
  Send(msg::kMouseWheel, static_cast<WParam>(static_cast<uint16_t>(-120)) << 16);
  Tick(14);
  // With no held flag, only the stamp makes the wheel read as down: yes at 14 ms, no at 15 ms. The
  // press itself can still be taken then, as 60 ms have not passed.
  EXPECT_EQ(IsInputDown(kInputWheelUp), 1);
  Tick(1);
  EXPECT_EQ(IsInputDown(kInputWheelUp), 0);
  EXPECT_EQ(TakeInputEvent(kInputWheelUp), 5000);
  EXPECT_EQ(TakeInputEvent(kInputWheelDown), 5000);
  KeyDown(0x21);  // Page Up shares the code and is held
  Tick(100);
  EXPECT_EQ(IsInputDown(kInputWheelUp), 1);
}

TEST_F(InputTiming, MaskedInputShowsNothingButTakingStillClears) {
  KeyDown(0x0D);
  EXPECT_TRUE(MaskInput());
  // The result tells whether the call changed anything: the second one finds the mask already on.
  EXPECT_FALSE(MaskInput());
  Tick();
  EXPECT_EQ(TakeInputEvent(kInputCodeDecide), 0);
  EXPECT_EQ(IsInputDown(kInputCodeDecide), 0);
  host.menu_request = true;  // a menu request lifts the mask
  EXPECT_EQ(IsInputMasked(), 0);
  host.menu_request = false;
  UnmaskInput();
  Tick();
  EXPECT_EQ(IsInputDown(kInputCodeDecide), 1);     // still held
  EXPECT_EQ(TakeInputEvent(kInputCodeDecide), 0);  // the press was taken while masked
}

TEST_F(InputTiming, PressFilterSwallowsThreeQuickPressesThenDisarms) {
  // Each step: ms since the previous press, whether the decide press passes.
  struct Step {
    int32_t gap;
    bool passes;
  };
  auto run = [&](std::vector<Step> steps) {
    ResetInput();
    // Leaps 10 s ahead so that presses of an earlier run lie far outside the filter's time span.
    now += 10000;
    KeyDown(0x0D);  // the press before the arming
    KeyUp(0x0D);
    SetPressFilter(1);
    for (const Step& s : steps) {
      now += s.gap;
      KeyDown(0x0D);
      Tick();
      EXPECT_EQ(TakeInputEvent(kInputCodeDecide) != 0, s.passes) << s.gap;
      KeyUp(0x0D);
    }
  };
  // The first gap counts from the press before the arming. Gaps of 100, 100 and 349 ms are
  // swallowed; then the filter is off, and the fourth press passes with the same 100 ms gap.
  run({{100, false}, {100, false}, {349, false}, {100, true}, {100, true}});
  // A gap of 350 ms is long enough to pass, and it disarms the filter too, so the 100 ms press
  // after it also passes.
  run({{350, true}, {100, true}});
  SetPressFilter(2);  // armed for cancel only
  now += 100;
  KeyDown(0x0D);
  Tick();
  EXPECT_NE(TakeInputEvent(kInputCodeDecide), 0);
}

TEST_F(InputTiming, ResetClearsTablesButKeepsMaskAndLastKey) {
  KeyDown(0x41);
  MaskInput();
  LockKeys();
  ResetInput();
  Tick();
  EXPECT_EQ(IsInputMasked(), 1);
  EXPECT_FALSE(AreKeysLocked());
  EXPECT_EQ(TakeLastKey(), 0x41);
  // Reading the last key empties it, so a second read gives 0.
  EXPECT_EQ(TakeLastKey(), 0);
  UnmaskInput();
  EXPECT_EQ(IsInputDown(0x41), 0);
}

using KeyMap = InputFixture;

TEST_F(KeyMap, KeysGiveTheirCodes) {
  struct Case {
    uint32_t vk;
    // Listed in rising order, because the scan below collects the codes from 0 upwards.
    std::vector<int> codes;
  } cases[] = {
      {0x0D, {0x0D, kInputCodeDecide}},
      {0x20, {0x20, kInputCodeDecide}},
      {'X', {'X', kInputCodeDecide}},
      {0x1B, {0x1B, kInputCodeCancel}},
      {0x23, {0x23, kInputCodeCancel}},
      {0x2D, {0x2D, kInputCodeCancel}},
      {0x2E, {0x2E, kInputCodeCancel}},
      {'Z', {'Z', kInputCodeCancel}},
      {0x60, {0x60, kInputCodeCancel}},
      {0x10, {0x10, kInputCodeAux}},
      {0x11, {0x11, kInputCodeAux}},
      {0x14, {0x14, kInputCodeAux}},
      {0x25, {0x25, kInputLeft}},
      {0x26, {0x26, kInputUp}},
      {0x27, {0x27, kInputRight}},
      {0x28, {0x28, kInputDown}},
      {0x68, {0x68, kInputUp}},
      {0x62, {0x62, kInputDown}},
      {0x64, {0x64, kInputLeft}},
      {0x66, {0x66, kInputRight}},
      {'8', {'8'}},
      {'9', {}},
      {0x70, {}},
      {0x12, {}},
      {0x90, {0x90}},
      {0x6F, {0x6F}},
  };
  for (const Case& c : cases) {
    ResetInput();
    KeyDown(c.vk);
    Tick();
    std::vector<int> got;
    // Scanning the whole table also catches codes that the key should not set; '9' and 0x70, for
    // example, must leave it empty.
    for (int code = 0; code < kInputCodeCount; ++code)
      if (IsInputDown(code)) got.push_back(code);
    EXPECT_EQ(got, c.codes) << std::hex << c.vk;
    KeyUp(c.vk);
  }
}

TEST_F(KeyMap, TabAndShiftTabAndSpaceErasing) {
  KeyDown(0x09);
  Tick();
  EXPECT_TRUE(IsInputDown(kInputTab) && IsInputDown(kInputLeft));
  KeyUp(0x09);
  KeyDown(0x10);
  KeyDown(0x09);
  // After 100 ms the stamp of the first Tab press no longer reads as down, so kInputTab could only
  // show if Shift+Tab set it as well.
  Tick(100);
  EXPECT_TRUE(IsInputDown(kInputShiftTab) && IsInputDown(kInputRight));
  EXPECT_FALSE(IsInputDown(kInputTab));
  KeyUp(0x09);
  KeyUp(0x10);
  SetSpaceErases(1);
  KeyDown(0x20);
  Tick(100);
  EXPECT_EQ(IsInputDown(kInputErase), 1);
  EXPECT_EQ(IsInputDown(kInputCodeDecide), 0);
  SetSpaceErases(7);  // changes nothing
  // Pressed anew, so that the check rests on a press made after the refused value 7 and not on the
  // one before it.
  KeyUp(0x20);
  KeyDown(0x20);
  Tick(100);
  EXPECT_EQ(IsInputDown(kInputErase), 1);
}

TEST_F(KeyMap, KeyLockKeepsSkipKeysAndClaimsAlt) {
  EXPECT_TRUE(LockKeys());
  EXPECT_FALSE(LockKeys());
  KeyDown(0x0D);
  Tick();
  EXPECT_EQ(TakeInputEvent(kInputCodeDecide), 0);
  // The lock holds back the decide code, but the key is still recorded as the last one.
  EXPECT_EQ(TakeLastKey(), 0x0D);
  host.auto_mode = true;
  KeyDown(0x10);
  KeyDown(0x10, true);  // auto-repeat keeps the remembered flag
  host.auto_mode = false;
  KeyUp(0x10);
  // Press and repeat under auto mode each ask for mode 2. The release asks for 3 although auto
  // mode is off by then, because the flag seen at the first press counts.
  EXPECT_EQ(host.skip_modes, (std::vector<int32_t>{2, 2, 3}));
  // A result of 1 claims the message, so Alt goes no further while the keys are locked; after
  // unlocking, the hook returns 0 and lets it through.
  EXPECT_EQ(InputHook(nullptr, msg::kSysKeyDown, 0x12, 0), 1);
  EXPECT_EQ(InputHook(nullptr, msg::kSysKeyUp, 0x12, 0), 1);
  UnlockKeys();
  EXPECT_EQ(InputHook(nullptr, msg::kSysKeyDown, 0x12, 0), 0);
}

TEST_F(KeyMap, DecideEndsSkippingUnlessForcedAndCtrlFollowsCtrlKeyDef) {
  KeyDown(0x0D);
  KeyUp(0x0D);
  KeyDown(0x11);
  KeyUp(0x11);
  host.forced_skip = true;
  KeyDown(0x1B);
  KeyDown(0x11);
  // Decide gives 0, Ctrl down gives 4 and Ctrl up gives 0. The two presses made under forced
  // skipping add nothing.
  EXPECT_EQ(host.skip_modes, (std::vector<int32_t>{0, 4, 0}));
  host.forced_skip = false;
  LoadEnvFromBytes("CTRLKEYDEF 1\n");
  ResetSettingsCachesForTesting();  // read once per run
  // Ctrl is still held from the forced part, so it is released first to make the next message a
  // new press.
  KeyUp(0x11);
  KeyDown(0x11);
  EXPECT_EQ(host.skip_modes.back(), 1);
}

TEST_F(KeyMap, SystemKeysGiveNoDecide) {
  // Bit 29 of lParam is set while Alt is held, and the low 1 is the repeat count.
  Send(msg::kSysKeyDown, 0x0D, 1 | (1 << 29));  // Alt+Enter
  Tick();
  EXPECT_EQ(TakeInputEvent(kInputCodeDecide), 0);
}

using MouseInput = InputFixture;

TEST_F(MouseInput, AClickInTheMarginIsStampedButNeverHeld) {
  // The picture starts 100 pixels from the window's left edge, so x 50 lies in the margin and 300
  // inside. The margin click leaves a time to take but no held flag, and 20 ms later nothing reads
  // as down.
  Mouse(msg::kLButtonDown, 50, 200);
  Tick();
  EXPECT_EQ(TakeInputEvent(kInputCodeDecide), 5000);
  Tick(20);
  EXPECT_EQ(IsInputDown(kInputCodeDecide), 0);
  Mouse(msg::kRButtonDown, 300, 200);
  Tick();
  EXPECT_EQ(IsInputDown(kInputCodeCancel), 1);
  EXPECT_TRUE(host.captured);
  Mouse(msg::kMouseMove, 300, -3);  // dragged beyond the top edge
  // Leaving the picture ends the hold before the button goes up; 20 ms also rule out the stamp of
  // the press.
  Tick(20);
  EXPECT_EQ(IsInputDown(kInputCodeCancel), 0);
  Mouse(msg::kRButtonUp, 300, 200);
  EXPECT_FALSE(host.captured);
}

TEST_F(MouseInput, MouseModeFollowsRealMovementOnly) {
  Mouse(msg::kMouseMove, 200, 100);
  Tick();
  EXPECT_EQ(GetMouseX(), 100);  // front-buffer pixels
  EXPECT_EQ(GetMouseY(), 100);
  KeyDown(0x10);  // Shift stays in mouse mode
  Tick();
  EXPECT_EQ(GetMouseMode(), 1);
  KeyDown(0x26);
  Tick();
  EXPECT_EQ(GetMouseMode(), 0);
  Mouse(msg::kMouseMove, 200, 100);  // the same point: still keyboard mode
  Tick();
  EXPECT_EQ(GetMouseMode(), 0);
  Mouse(msg::kMouseMove, 201, 100);
  Tick();
  EXPECT_EQ(GetMouseMode(), 1);
  EXPECT_EQ(GetMouseX(), 101);
}

TEST_F(MouseInput, CursorPositionIsSetInPagePixelsAndPutBack) {
  Mouse(msg::kMouseMove, 300, 150);
  Tick();
  SetInputCursorPos(10, 20);
  EXPECT_EQ(GetMouseX(), 10);
  EXPECT_EQ(GetMouseY(), 20);
  Tick();
  EXPECT_EQ(GetMouseX(), 10);  // the live position moved too
  // An x of -10000 gives up the set position and returns to the real one: 300 - 100 = 200 across,
  // 150 down.
  SetInputCursorPos(-10000, 0);
  EXPECT_EQ(GetMouseX(), 200);
  Tick();
  EXPECT_EQ(GetMouseY(), 150);
  // This one moves the host's cursor, so the margin is added back: 5 + 100 = 105.
  MoveCursorTo(5, 6);
  ASSERT_EQ(host.warps.size(), 1u);
  EXPECT_EQ(host.warps[0], std::make_pair(105, 6));
}

TEST_F(MouseInput, FocusChangeReleasesButKeepsPresses) {
  KeyDown(0x0D);
  Send(msg::kKillFocus);
  Tick();
  EXPECT_EQ(TakeInputEvent(kInputCodeDecide), 5000);
  Tick(20);
  EXPECT_EQ(IsInputDown(0x0D), 0);
}

TEST_F(MouseInput, CursorInViewNeedsLeaveTracking) {
  host.cursor_x = 300;
  // The cursor is over the picture, but no mouse move has arrived yet, so it does not count as in
  // view.
  EXPECT_EQ(IsCursorInView(), 0);
  KeyDown(0x26);
  Mouse(msg::kMouseMove, 300, 10);
  EXPECT_EQ(IsCursorInView(), 1);
  host.cursor_x = 20;
  EXPECT_EQ(IsCursorInView(), 0);
  host.cursor_x = 300;
  // After the leave message the answer is 0 even though the cursor position still lies inside the
  // picture.
  Send(msg::kMouseLeave);
  EXPECT_EQ(IsCursorInView(), 0);
}

using CapsLock = InputFixture;

TEST_F(CapsLock, EngineToggleFollowsPressesAndTheHold) {
  KeyDown(0x14);
  KeyDown(0x14, true);  // a repeat does not flip it
  Tick();
  EXPECT_EQ(GetCapsLockState(), 1);
  const int32_t* hold = CapsLockHoldDepth();  // the word returns compare with their depth
  EXPECT_EQ(*hold, -1);
  LockCapsLock(3);
  // The hold keeps depth 3, so unlocking with 2 below changes nothing and only unlocking with 3
  // ends it. A depth of -1 means no hold.
  LockCapsLock(4);  // the first hold stays
  EXPECT_EQ(*hold, 3);
  SetCapsLock(0);
  Tick();
  EXPECT_EQ(GetCapsLockState(), 1);  // held
  UnlockCapsLock(2);
  EXPECT_EQ(*hold, 3);
  SetCapsLock(0);
  Tick();
  EXPECT_EQ(GetCapsLockState(), 1);
  UnlockCapsLock(3);
  EXPECT_EQ(*hold, -1);
  SetCapsLock(0);
  Tick();
  EXPECT_EQ(GetCapsLockState(), 0);
  KeyDown(0x14);
  // The press just made would turn the toggle on, as it did at the start of the test, but under
  // the mask the state reads 0.
  MaskInput();
  Tick();
  EXPECT_EQ(GetCapsLockState(), 0);
}

TEST_F(CapsLock, AsyncKeysAreClamped) {
  GetAsyncKey(300);
  GetAsyncKey(-4);
  EXPECT_EQ(host.asked, (std::vector<uint32_t>{127, 0}));
}

}  // namespace
}  // namespace sorvin::test
