/*
 * Checks host answers against fixed values or the running machine, then drives the wait dialog
 * through a fake view. The dialog tests share one piece of host state, the installed view, so the
 * fixture puts the fake in before a test and the earlier view back after it.
 */
#include "host/system_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace sorvin {
namespace {

TEST(SystemServices, WallpaperNeverClaimsSuccess) {
  for (int32_t style : {0, 1, 2, 5})
    EXPECT_EQ(SetDesktopWallpaper("C:\\bg.bmp", style), kWallpaperCannotOpen);
}

TEST(SystemServices, FreeMemorySaturatesInsteadOfWrapping) {
  struct Case {
    std::optional<uint64_t> bytes;
    uint32_t expected;
  } cases[] = {
      {std::nullopt, 0x100000u},  // unknown: the small fallback budget
      {uint64_t{512} << 20, 512u << 20},
      {0xFFFFFFFFull, 0xFFFF0000u},            // all bits set is a real figure here
      {uint64_t{64} << 30, 0xFFFF0000u},       // 64 GiB would wrap to 0
      {(uint64_t{4} << 30) + 5, 0xFFFF0000u},  // would wrap to 5
  };
  for (const auto& c : cases) EXPECT_EQ(SaturateFreeMemory(c.bytes), c.expected);
  // The real figure differs between machines and moments, so only zero is ruled out.
  EXPECT_GT(GetFreePhysicalMemory(), 0u);
}

TEST(SystemServices, PlatformAnswersMatchThisMachine) {
  EXPECT_EQ(IsWindowsNT(), 1);
  EXPECT_EQ(IsVistaOrLater(), 1);
  // The count is the processors online when the engine started (the copy workers split by it).
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  EXPECT_EQ(GetProcessorCount(), online < 1 ? 1 : online);
  int32_t mmx = HasMmx();
  EXPECT_TRUE(mmx == 0 || mmx == 1);
#if defined(__x86_64__)
  EXPECT_EQ(mmx, 1);
#endif
}

// Stands in for the screen: a successful Show adds one and Hide takes one away, so a second dialog
// opened without closing the first would leave on_screen at 2.
class FakeWaitView : public WaitDialogView {
 public:
  bool Show(const void*, std::string_view name) override {
    // A refusal returns before the count and the name change.
    if (refuse) return false;
    ++on_screen;
    last = name;
    return true;
  }
  void Hide() override { --on_screen; }
  int on_screen = 0;
  bool refuse = false;
  std::string last;
};

class WaitDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = SetWaitDialogView(&view_); }
  void TearDown() override {
    // Closes a dialog left open by the test while the fake is still installed, so that its Hide
    // does not go to the restored view.
    CloseWaitDialog();
    SetWaitDialogView(previous_);
  }
  FakeWaitView view_;
  WaitDialogView* previous_ = nullptr;
};

TEST_F(WaitDialogTest, OneDialogAtATime) {
  EXPECT_EQ(CloseWaitDialog(), 1);  // none open
  EXPECT_EQ(OpenWaitDialog(nullptr, "NAMECACHE"), 0);
  EXPECT_EQ(OpenWaitDialog(nullptr, "OTHER"), 0);
  EXPECT_EQ(view_.on_screen, 1);
  EXPECT_EQ(view_.last, "OTHER");
  EXPECT_EQ(CloseWaitDialog(), 0);
  EXPECT_EQ(view_.on_screen, 0);
  EXPECT_EQ(CloseWaitDialog(), 1);
}

TEST_F(WaitDialogTest, RefusedDialogIsNotOpen) {
  ASSERT_EQ(OpenWaitDialog(nullptr, "NAMECACHE"), 0);
  view_.refuse = true;
  EXPECT_EQ(OpenWaitDialog(nullptr, "NAMECACHE"), -1);
  EXPECT_EQ(view_.on_screen, 0);  // the first one was closed before trying
  EXPECT_FALSE(WaitDialogIsOpen());
  EXPECT_EQ(CloseWaitDialog(), 1);
}

TEST_F(WaitDialogTest, WithoutAViewTheDialogIsLogicalOnly) {
  // The fake is detached here, so on_screen staying 0 shows that neither opening nor closing
  // reached it.
  SetWaitDialogView(nullptr);
  EXPECT_EQ(OpenWaitDialog(nullptr, "NAMECACHE"), 0);
  EXPECT_TRUE(WaitDialogIsOpen());
  EXPECT_EQ(CloseWaitDialog(), 0);
  EXPECT_EQ(view_.on_screen, 0);
}

}  // namespace
}  // namespace sorvin
