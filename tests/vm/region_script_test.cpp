#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/input_state.h"
#include "host/main_window.h"
#include "tests/vm/interp_fixture.h"
#include "vm/builtin_registry.h"
#include "vm/click_regions.h"
#include "vm/host_builtin_families.h"

namespace sorvin::test {
namespace {

constexpr uint32_t kStep = 9;

struct TStep {
  int x, y;
  bool move, decide;
};
std::vector<TStep> g_steps;
size_t g_next = 0;
TBuiltinLookup g_fallback = nullptr;
const TBuiltinRow* g_row = nullptr;

// step(): applies the next synthetic mouse record and snapshot; 0 when none is left.
int Step(int32_t) {
  if (g_next >= g_steps.size()) {
    PushInt(0);
    return 0;
  }
  const TStep& s = g_steps[g_next++];
  if (s.move) MainWndProc(nullptr, msg::kMouseMove, 0, msg::MakePointLParam(s.x, s.y));
  SnapshotInput();
  if (s.decide) CurrentThread()->pending_decide = 1;
  PushInt(1);
  return 0;
}

// Serves the registered rows, self-managing ones included, as the dispatcher will.
int RunRow(int32_t argc) {
  TBuiltinCall c;
  c.row = g_row;
  c.argc = argc;
  c.base = StackTop() - argc;
  c.wait_until = &CurrentFrame()->wait_until;
  c.wait_aux = &CurrentFrame()->wait_aux;
  if (g_row->kind != TBuiltinKind::kSelfManaging && !CheckBuiltinArguments(c)) PushInt(0);
  else g_row->handler(c);
  return 0;
}

TBuiltinHandler Lookup(uint32_t id) {
  if (id == kStep) return Step;
  if ((g_row = FindBuiltin(id))) return RunRow;
  return g_fallback ? g_fallback(id) : nullptr;
}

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

class RegionScriptTest : public InputVmFixture {
 protected:
  void SetUp() override {
    InputVmFixture::SetUp();
    ClearBuiltinRegistry();
    for (const TBuiltinFamily* f : HostBuiltinFamilies()) ASSERT_TRUE(RegisterBuiltinFamily(*f));
    g_fallback = SetBuiltinLookup(Lookup);
    g_next = 0;
    // Start-up's reset hook frees what hangs on a thread; here only the regions do.
    previous_hook_ = SetThreadResetHook([](TScriptThread& t) { FreeClickRegions(t); });
  }
  void TearDown() override {
    FreeAllThreads();
    SetThreadResetHook(previous_hook_);
    SetBuiltinLookup(g_fallback);
    ClearBuiltinRegistry();
    InputVmFixture::TearDown();
  }
  ThreadResetHook previous_hook_ = nullptr;
};

std::string Handler(const std::string& name, int kind) {
  return ".func $" + name + "@T\n  argcheck int int int int int\n  push_int " + std::to_string(kind) +
         "\n  syscall 2 1\n  pop\n  load _a:int slot=-2\n  syscall 2 1\n  pop\n"
         "  load _b:int slot=-3\n  syscall 2 1\n  pop\n  push_int 0\n  return\n";
}

std::string AddRegion(int id, int x) {
  auto code = [](const char* n) { return std::to_string(static_cast<int32_t>(Crc32String(n))); };
  return "  push_int " + code("$click@T") + "\n  push_int " + code("$leave@T") + "\n  push_int " +
         code("$enter@T") + "\n  push_int 50\n  push_int 100\n  push_int 0\n  push_int " + std::to_string(x) +
         "\n  push_int " + std::to_string(id) + "\n  syscall 0xf8d18340 8\n  pop\n";
}

TEST_F(RegionScriptTest, HandlersRunInOrderWithTheirArguments) {
  g_steps = {{10, 10, true, false}, {0, 0, false, true}, {0, 0, false, true},
             {210, 10, true, false}, {0, 0, false, false}, {400, 300, true, false}, {0, 0, false, false}};
  std::string src = ".func $main@T\n  syscall 0x4e1eb9d0 0\n  pop\n" + AddRegion(1, 0) + AddRegion(2, 200) +
                    "LOOP:\n  syscall 9 0\n  jmp_true BODY\n  return\nBODY:\n  syscall 0x3a3bfb29 0\n  pop\n"
                    "  jmp LOOP\n" +
                    Handler("enter", 100) + Handler("leave", 200) + Handler("click", 300);
  RunMain(src);
  EXPECT_TRUE(errors().empty()) << errors().front();
  // kind, id, x: enter 1, click 1 (once: no second click without leaving), leave 1, enter 2, leave 2.
  EXPECT_EQ(RecordedValues(), (std::vector<int32_t>{100, 1, 0, 300, 1, 0, 200, 1, 0, 100, 2, 200, 200, 2, 200}));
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
  for (const TBuiltinFamily* f : HostBuiltinFamilies()) EXPECT_TRUE(CheckBuiltinFamily(*f).empty()) << f->name;
  EXPECT_EQ(kSettingsBuiltins.rows.size(), 23u);
  EXPECT_EQ(kKeyBuiltins.rows.size(), 6u);
  EXPECT_EQ(kRegionBuiltins.rows.size(), 13u);
}

}  // namespace
}  // namespace sorvin::test
