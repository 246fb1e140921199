// Returns release a Caps Lock hold through the host. A host that names its hold depth is called
// only by the return from that depth; a host that names none hears of every return.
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
  bool names_hold;
  int32_t hold;                   // the hold depth at the start, when the host names one
  std::vector<int32_t> reported;  // depths passed to UnlockCapsLock, in order
  int32_t hold_after;
};

const Row kRows[] = {
    {"host_without_hold_word_hears_every_return", false, -1, {2, 2, 1}, -1},
    {"no_hold_no_call", true, -1, {}, -1},
    {"hold_at_depth_two_ends_at_its_first_return", true, 2, {2}, -1},
    {"hold_at_depth_one", true, 1, {1}, -1},
    {"hold_at_depth_zero_outlives_the_thread", true, 0, {}, 0},
    {"hold_deeper_than_any_return", true, 5, {}, 5},
};

class ReturnUnlock : public InterpFixture {};

TEST_F(ReturnUnlock, OnlyTheHoldingDepthCallsTheHost) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    int32_t hold = row.hold;
    host.caps_hold = row.names_hold ? &hold : nullptr;
    SetVmHost(&host);  // the word is asked for when the host is installed
    host.unlocked_depths.clear();
    EXPECT_EQ(RunMain(kNested), kVmRunEnded);
    EXPECT_EQ(host.unlocked_depths, row.reported);
    EXPECT_EQ(hold, row.hold_after);
    EXPECT_TRUE(errors().empty());
    FreeAllThreads();
    FreeAllScriptObjects();
    host.caps_hold = nullptr;
    SetVmHost(&host);
  }
}

}  // namespace
}  // namespace sorvin::test
