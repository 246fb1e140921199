// The engine's hosts over the input layer: what the interpreter and the dispatcher ask reaches
// the live tables, and the input host maps the pointer with the presenter's view.
#include "app/engine_hosts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include "graphics/pages/page_store.h"
#include "graphics/screen/screen_view.h"
#include "host/input_cursor.h"
#include "tests/host/input_fixture.h"
#include "tests/support/case_names.h"
#include "vm/dispatch/builtin_host.h"
#include "vm/dispatch/vm_host.h"

namespace sorvin {
namespace {

class EngineHostsTest : public test::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    InstallEngineHosts();
  }
  void TearDown() override {
    ResetJoystickForTesting();
    RestoreCursor();
    SetVmHost(nullptr);
    SetBuiltinHost(nullptr);
    InputFixture::TearDown();
  }
  VmHost& vm() { return GetVmHost(); }
  BuiltinHost& builtins() { return GetBuiltinHost(); }
};

TEST_F(EngineHostsTest, APressReachesTheInterpreterOnceThroughItsSnapshot) {
  KeyDown(vk::kReturn);
  vm().SnapshotInput();
  EXPECT_TRUE(vm().IsInputDown(kInputDecide));
  EXPECT_EQ(vm().TakeInputEvent(kInputDecide), host.now);
  EXPECT_EQ(vm().TakeInputEvent(kInputCancel), 0);
  vm().SnapshotInput();
  EXPECT_EQ(vm().TakeInputEvent(kInputDecide), 0) << "taken presses do not reach the next snapshot";
}

TEST_F(EngineHostsTest, TheDispatchersMaskHidesPressesFromTheInterpreter) {
  EXPECT_TRUE(builtins().MaskInput());
  EXPECT_FALSE(builtins().MaskInput()) << "masked already";
  KeyDown(vk::kEscape);
  vm().SnapshotInput();
  EXPECT_EQ(vm().TakeInputEvent(kInputCancel), 0);
  builtins().UnmaskInput();
  KeyDown(vk::kEscape);
  vm().SnapshotInput();
  EXPECT_EQ(vm().TakeInputEvent(kInputCancel), host.now);
}

TEST_F(EngineHostsTest, AnInjectedAuxPressIsAnEventOfTheNextSnapshot) {
  builtins().InjectAuxPress();
  vm().SnapshotInput();
  EXPECT_EQ(vm().TakeInputEvent(kInputAux), host.now);
}

TEST_F(EngineHostsTest, CapsLockTogglesAndIsHeldAtItsCallDepth) {
  KeyDown(vk::kCapital);
  vm().SnapshotInput();
  EXPECT_TRUE(vm().GetCapsLockState());
  vm().SetCapsLock(0);
  vm().SnapshotInput();
  EXPECT_FALSE(vm().GetCapsLockState());
  LockCapsLock(3);
  vm().SetCapsLock(1);
  vm().SnapshotInput();
  EXPECT_FALSE(vm().GetCapsLockState()) << "held";
  vm().UnlockCapsLock(2);
  vm().SetCapsLock(1);
  vm().SnapshotInput();
  EXPECT_FALSE(vm().GetCapsLockState()) << "another depth does not release the hold";
  vm().UnlockCapsLock(3);
  vm().SetCapsLock(1);
  vm().SnapshotInput();
  EXPECT_TRUE(vm().GetCapsLockState());
}

TEST_F(EngineHostsTest, TheControlKeyIsAskedOfTheKeyboard) {
  EXPECT_FALSE(builtins().IsControlKeyDown());
  EXPECT_NE(std::find(host.asked.begin(), host.asked.end(), vk::kControl), host.asked.end());
}

TEST_F(EngineHostsTest, CursorCallsMoveAndHideThePointer) {
  builtins().SetInputCursorPos(30, 40);
  EXPECT_EQ(GetMouseX(), 30);
  EXPECT_EQ(GetMouseY(), 40);
  builtins().MoveCursorTo(5, 6);
  ASSERT_FALSE(host.warps.empty());
  EXPECT_EQ(host.warps.back(), std::make_pair(105, 6)) << "warped in window pixels";
  builtins().HideCursor();
  EXPECT_FALSE(builtins().IsCursorShown());
  builtins().RestoreCursor();
  EXPECT_TRUE(builtins().IsCursorShown());
  SetMouseMode(0);
  Mouse(msg::kMouseMove, 150, 10);  // back to the mouse: the pointer is tracked
  host.cursor_x = 150;
  EXPECT_TRUE(builtins().IsCursorInView());
  host.cursor_x = 50;  // in the margin left of the picture
  EXPECT_FALSE(builtins().IsCursorInView());
}

TEST_F(EngineHostsTest, TheJoystickPollTurnsAPadButtonIntoAKey) {
  SetJoystickDevice(0);
  host.pads[0].attached = true;
  host.pads[0].buttons = 1;
  vm().PollJoystick();
  EXPECT_NE(std::find(host.keys.begin(), host.keys.end(), std::make_pair(uint32_t{vk::kEscape}, true)),
            host.keys.end());
}

struct MappingCase {
  const char* what;
  std::function<void()> view;
  int32_t window_x, window_y, page_x, page_y;
  bool on_screen;
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.what; }

class EngineInputHostMapping : public ::testing::TestWithParam<MappingCase> {
 protected:
  void SetUp() override {
    ResetScreenViewForTesting();
    page_ = CreatePage24(320, 240, true);
    ASSERT_NE(page_, nullptr);
    ShowFrontBuffer(page_);
  }
  void TearDown() override {
    ResetScreenViewForTesting();
    SetFrontBuffer(nullptr);
    FreeAllPages();
  }
  TPage* page_ = nullptr;
};

TEST_P(EngineInputHostMapping, FollowsThePresentersView) {
  const MappingCase& c = GetParam();
  c.view();
  VmInputHost& h = *GetEngineInputHost();
  EXPECT_EQ(h.WindowToPageX(c.window_x), c.page_x) << c.what;
  EXPECT_EQ(h.WindowToPageY(c.window_y), c.page_y) << c.what;
  EXPECT_EQ(h.PageToWindowX(c.page_x), c.window_x) << c.what;
  EXPECT_EQ(h.PageToWindowY(c.page_y), c.window_y) << c.what;
  EXPECT_EQ(h.IsWindowPointOnScreen(c.window_x, c.window_y), c.on_screen) << c.what;
  EXPECT_FALSE(h.MenuRequestInProgress()) << "no menu requests exist yet";
}

INSTANTIATE_TEST_SUITE_P(
    Table, EngineInputHostMapping,
    ::testing::Values(MappingCase{"the whole page at 1:1", [] {}, 40, 30, 40, 30, true},
                      MappingCase{"right of the picture", [] {}, 330, 30, 330, 30, false},
                      MappingCase{"painted 100 right, 50 down", [] { SetScreenOffset(-100, -50); }, 140, 90,
                                  40, 40, true},
                      MappingCase{"left of the displaced picture", [] { SetScreenOffset(-100, -50); }, 60, 90,
                                  -40, 40, false},
                      MappingCase{"shown at twice the size", [] { SetScreenScale(320, 240, 2000, 2000); },
                                  100, 60, 50, 30, true},
                      MappingCase{"below the doubled picture", [] { SetScreenScale(320, 240, 2000, 2000); },
                                  100, 490, 50, 245, false},
                      MappingCase{"x and y scaled apart", [] { SetScreenScale(320, 240, 2000, 1000); }, 100,
                                  60, 50, 60, true}),
    test::NameFromWhat{});

}  // namespace
}  // namespace sorvin
