#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/input_state.h"
#include "host/main_window.h"
#include "tests/vm/input_script_fixture.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/dispatch/builtin_registry.h"
#include "vm/input/click_regions.h"

namespace sorvin::test {
namespace {

// The interpreter fixture with a fresh input layer and hook table.
class InputVmFixture : public InterpFixture {
 protected:
  void SetUp() override {
    InterpFixture::SetUp();
    ResetMainWindowForTesting();
    ResetInputForTesting();
    ResetInput();
  }
  void TearDown() override {
    ResetInputForTesting();
    ResetMainWindowForTesting();
    InterpFixture::TearDown();
  }
};

class RegionScript : public InputScriptFixture {
 protected:
  // region_add(id, x, 0, 100, 50, enter, leave, click).
  static std::string AddRegion(int id, int x) {
    return "  push_int " + Code("$click@T") + "\n  push_int " + Code("$leave@T") + "\n  push_int " +
           Code("$enter@T") + "\n  push_int 50\n  push_int 100\n  push_int 0\n  push_int " +
           std::to_string(x) + "\n  push_int " + std::to_string(id) + "\n  syscall_discard region_add 8\n";
  }
  // Polls once per step; after each poll the values the caller's frame holds are traced.
  static std::string PollLoop(const std::string& setup) {
    return "  syscall_discard region_clear 0\n" + setup +
           "LOOP:\n  syscall step 0\n  jmp_true BODY\n  return\nBODY:\n  syscall_discard region_poll 0\n"
           "  syscall_discard frame_values 0\n  jmp LOOP\n";
  }
};

// Window x is page x + 100. Each handler starts with nothing above its own arguments; its result
// (enter 1, leave 2, click 3) stays on the polling frame, one value per started handler.
TEST_F(RegionScript, HandlersRunInOrderWithTheirArgumentsAndLeaveOneValueOnTheCaller) {
  std::string handlers =
      Handler("enter", 5, 1, true) + Handler("leave", 5, 2, true) + Handler("click", 5, 3, true);
  Play(PollLoop(AddRegion(1, 0) + AddRegion(2, 200)), handlers,
       {{0, 110, 10, {msg::kMouseMove}},
        {20, 110, 10, {}, true},
        {40, 110, 10, {}, true},
        {60, 310, 10, {msg::kMouseMove}},
        {80, 310, 10, {}},
        {100, 500, 300, {msg::kMouseMove}},
        {120, 500, 300, {}}});
  EXPECT_TRUE(errors().empty()) << errors().front();
  // A clicked region is not clicked again before the pointer leaves it.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"@0",
                                               "+",
                                               "enter,1,0,0,100,50,",
                                               "+1,",
                                               "@20",
                                               "+",
                                               "click,1,0,0,100,50,",
                                               "+1,3,",
                                               "@40",
                                               "+1,3,",
                                               "@60",
                                               "+",
                                               "leave,1,0,0,100,50,",
                                               "+1,3,2,",
                                               "@80",
                                               "+",
                                               "enter,2,200,0,100,50,",
                                               "+1,3,2,1,",
                                               "@100",
                                               "+",
                                               "leave,2,200,0,100,50,",
                                               "+1,3,2,1,2,",
                                               "@120",
                                               "+1,3,2,1,2,"}));
}

// A kept poll result sits below the handler's result.
TEST_F(RegionScript, AKeptResultStaysBelowTheHandlersResult) {
  Play("  syscall_discard region_clear 0\n" + AddRegion(1, 0) +
           "  syscall step 0\n  pop\n  syscall region_poll 0\n  syscall_discard frame_values 0\n",
       Handler("enter", 1, 7), {{0, 110, 10, {msg::kMouseMove}}});
  EXPECT_EQ(Trace(), (std::vector<std::string>{"@0", "enter,1,", "+0,7,"}));
}

class RegionNavigationTest : public InputVmFixture {
 protected:
  void SetUp() override {
    InputVmFixture::SetUp();
    thread_ = CreateScriptThread(1);
    SwitchThread(thread_);
  }
  void TearDown() override {
    FreeClickRegions(*thread_);
    InputVmFixture::TearDown();
  }
  void Add(int id, int x, int y, int w, int h, int hot) {
    TClickRegion r{};
    r.id = id;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    r.hot_key = hot;
    AddClickRegion(*thread_, r);
  }
  // A key press in keyboard mode, then one poll; the selection's 1-based position.
  int32_t Press(uint32_t vk) {
    MainWndProc(nullptr, msg::kKeyDown, vk, 1);
    MainWndProc(nullptr, msg::kKeyUp, vk, static_cast<LParam>(0xC0000001u));
    SnapshotInput();
    PollClickRegions();
    return thread_->frame().region[kRegionSelection];
  }
  TScriptThread* thread_ = nullptr;
};

TEST_F(RegionNavigationTest, ArrowsMoveAlongARowAndStopAtTheEnd) {
  Add(1, 0, 0, 100, 40, 'A');
  Add(2, 0, 200, 100, 40, 0);  // no hot key: skipped by the arrows
  Add(3, 150, 0, 100, 40, 'B');
  Add(4, 300, 0, 100, 40, 'C');
  EXPECT_EQ(Press(0x25), 1);  // keyboard mode starts on the first region with a hot key
  EXPECT_EQ(GetMouseX(), 50);
  EXPECT_EQ(Press(0x27), 3);
  EXPECT_EQ(Press(0x66), 4);  // numeric pad 6
  EXPECT_EQ(Press(0x27), 4);
  EXPECT_EQ(Press(0x28), 4);  // nothing below with a hot key
}

TEST_F(RegionNavigationTest, DownTakesTheSecondPassOnlyWithoutOverlap) {
  Add(1, 0, 0, 100, 40, 'A');
  Add(2, 500, 20, 100, 40, 'B');  // 20 lower, far to the right
  Press(0x28);
  EXPECT_EQ(Press(0x28), 2);
  FreeClickRegions(*thread_);
  thread_->frame().region[kRegionSelection] = thread_->frame().region[kRegionRemembered] = 0;
  Add(1, 0, 0, 100, 40, 'A');
  Add(2, 500, 10, 100, 40, 'B');  // only 10 lower: not beyond the margin
  Add(3, 40, 300, 100, 40, 'C');  // overlaps by more than half a width
  Press(0x28);
  EXPECT_EQ(Press(0x28), 3);
}

TEST_F(RegionNavigationTest, RegionsOfAShallowerFrameAreInert) {
  Add(1, 0, 0, 100, 40, 0);
  PushFrame(thread_);
  MainWndProc(nullptr, msg::kMouseMove, 0, msg::MakePointLParam(10, 10));
  SnapshotInput();
  PollClickRegions();
  EXPECT_EQ(ClickRegions(*thread_)->state, 0);
  --thread_->depth;
  SyncExecContext();
  PollClickRegions();
  EXPECT_EQ(ClickRegions(*thread_)->state, 1);
}

TEST(HostBuiltinTables, AreWellFormed) {
  for (const TBuiltinFamily* f : {&kSettingsBuiltins, &kKeyBuiltins, &kRegionBuiltins})
    EXPECT_TRUE(CheckBuiltinFamily(*f).empty()) << f->name;
  EXPECT_EQ(kSettingsBuiltins.rows.size(), 23u);
  EXPECT_EQ(kKeyBuiltins.rows.size(), 6u);
  EXPECT_EQ(kRegionBuiltins.rows.size(), 13u);
}

}  // namespace
}  // namespace sorvin::test
