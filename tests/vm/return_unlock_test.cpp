// Returns release a Caps Lock hold of the input layer: only the return from the holding depth
// ends it.
#include "tests/vm/interp_fixture.h"

namespace sorvin::test {
namespace {

// main calls g (depth 1); g calls h (depth 2) twice; the returns come from depths 2, 2, 1.
constexpr const char* kNested =
    ".func $main@T main\n.func $g@T g\n.func $h@T h\n"
    "main:\ncall_discard $g@T 0\nreturn\n"
    "g:\ncall_discard $h@T 0\ncall_discard $h@T 0\nreturn\n"
    "h:\npush_int 1\nreturn\n";

struct Row {
  const char* name;
  int32_t hold;  // the hold depth at the start (-1: none)
  int32_t hold_after;
};

const Row kRows[] = {
    {"no_hold", -1, -1},
    {"hold_at_depth_two_ends_at_its_first_return", 2, -1},
    {"hold_at_depth_one", 1, -1},
    {"hold_at_depth_zero_outlives_the_thread", 0, 0},
    {"hold_deeper_than_any_return", 5, 5},
};

class ReturnUnlock : public InterpFixture {};

TEST_F(ReturnUnlock, OnlyTheHoldingDepthEndsTheHold) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    ResetInput();
    if (row.hold >= 0) LockCapsLock(row.hold);
    EXPECT_EQ(RunMain(kNested), kVmRunEnded);
    EXPECT_EQ(*CapsLockHoldDepth(), row.hold_after);
    EXPECT_TRUE(errors().empty());
    FreeAllThreads();
    FreeAllScriptObjects();
  }
}

}  // namespace
}  // namespace sorvin::test
