// The main dialog's model: its buttons for each readme setting, the title picture's place, what
// each command does, and the busy counter while a removal runs; and what the windows are told.
#include "remover/main_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "graphics/image/image_decoders.h"
#include "host/env_file.h"
#include "host/file_layer.h"
#include "platform/text_encoding.h"
#include "remover/dialog_windows.h"
#include "remover/install_keys.h"
#include "tests/support/image_writers.h"
#include "tests/support/temp_folder.h"

namespace sorvin {
namespace {

// Runs each test with a fresh temporary folder as the current directory, so the picture that
// Picture() writes is found by its bare name. The env file, install keys, file layer and image
// decoders are state of the whole process, so the destructor resets them to keep one test's
// settings out of the next.
class MainDialog : public testing::Test {
 protected:
  MainDialog() : old_cwd_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder_.path());
    AllowPlainFiles(true);
  }
  // Members are destroyed after this body, so the process has already left folder_ when that
  // folder's own destructor runs.
  ~MainDialog() override {
    std::filesystem::current_path(old_cwd_);
    ResetFileLayerForTesting();
    ResetImageDecodersForTesting();
    FreeEnvFile();
    ResetInstallKeysForTesting();
  }
  // Loads new settings in place of the old ones. The free and the reset come first because a test
  // may call this several times, and keys from an earlier call must not linger. The text has to be
  // convertible to CP932, since the result is dereferenced unchecked.
  void Env(const std::string& utf8) {
    FreeEnvFile();
    ResetInstallKeysForTesting();
    LoadEnvFromBytes(*Utf8ToCp932(utf8));
  }
  // Three bytes per pixel: 200 by 100 needs 60000. Widening w to size_t first keeps the product
  // out of 32-bit arithmetic.
  void Picture(uint32_t w, uint32_t h) {
    folder_.Write("insttscr.qvt", test::EncodeQvt(w, h, test::Packed(size_t{w} * h * 3, 0x80)));
  }
  // The callbacks hold this and read removal_result_ when they run, so a test can change the
  // result between two commands on one dialog.
  TMainDialog::Actions Recording() {
    return {[this] {
              ++removals_;
              return removal_result_;
            },
            [this](const std::string& file) { opened_.push_back(file); }};
  }

  test::TempFolder folder_;
  std::filesystem::path old_cwd_;
  int removals_ = 0;
  int32_t removal_result_ = 0;
  std::vector<std::string> opened_;
};

// Slots count from the bottom up, and an id belongs to its slot, not to its action. With a readme
// the uninstall button therefore moves from 1001 to 1002, and without one slot 1002 is marked
// removed. A setting of "-" counts as no readme.
TEST_F(MainDialog, ButtonsFromTheBottomForEachReadme) {
  struct {
    const char* readme;
    int32_t actions[3];
    const char* labels[3];
  } cases[] = {
      {"", {kActionCancel, kActionUninstall, kActionRemoved}, {"中止", "アンインストール", ""}},
      {"INSTREADME -\n", {kActionCancel, kActionUninstall, kActionRemoved}, {"中止", "アンインストール", ""}},
      {"INSTREADME お読みください\n",
       {kActionCancel, kActionReadme, kActionUninstall},
       {"中止", "お読みください", "アンインストール"}},
  };
  for (const auto& c : cases) {
    Env(std::string("TITLEBAR Game\n") + c.readme);
    TMainDialog dialog(Recording());
    dialog.Init();
    EXPECT_EQ(Cp932ToUtf8Lossy(dialog.title()), "Game アンインストール");
    // The steps are uneven, 25 and then 24, so with a height of 22 the gaps are 3 and 2 pixels.
    const int32_t tops[3] = {260, 235, 211};
    for (int i = 0; i < 3; ++i) {
      const TMainDialogButton& b = dialog.buttons()[i];
      EXPECT_EQ(b.id, 1000 + i);
      EXPECT_EQ(b.action, c.actions[i]) << c.readme << i;
      EXPECT_EQ(Cp932ToUtf8Lossy(b.label), c.labels[i]) << c.readme << i;
      EXPECT_EQ(b.rect, (TPixelRect{232, tops[i], 112, 22}));
    }
    // The window shows only the buttons that are left.
    EXPECT_EQ(MainDialogSpec(dialog).buttons.size(), c.actions[2] == kActionRemoved ? 2u : 3u);
  }
}

// Each offset is (291 - size) / 2, truncated toward zero. Width 200 gives 91 / 2 = 45, and height
// 400 gives -109 / 2 = -54, not -55, so a picture larger than the square starts outside it.
TEST_F(MainDialog, PictureCentredInTheLeftSquare) {
  struct {
    uint32_t w, h;
    int32_t x, y;
  } cases[] = {{200, 100, 45, 95}, {10, 400, 140, -54}, {291, 291, 0, 0}};
  for (const auto& c : cases) {
    Picture(c.w, c.h);
    ResetImageDecodersForTesting();
    TMainDialog dialog(Recording());
    dialog.Init();
    ASSERT_TRUE(dialog.picture());
    EXPECT_EQ(dialog.picture()->width, static_cast<int32_t>(c.w));
    EXPECT_EQ(dialog.picture_x(), c.x);
    EXPECT_EQ(dialog.picture_y(), c.y);
    ToolDialogSpec spec = MainDialogSpec(dialog);
    // This compares addresses, not pixels: the spec shares the dialog's picture data instead of
    // copying it.
    EXPECT_EQ(spec.picture.bgr, dialog.picture()->bits);
    EXPECT_EQ(spec.picture.y, c.y);
  }
}

TEST_F(MainDialog, AMissingPictureLeavesTheButtons) {
  TMainDialog dialog(Recording());
  dialog.Init();
  EXPECT_EQ(dialog.picture(), nullptr);
  EXPECT_EQ(MainDialogSpec(dialog).picture.bgr, nullptr);
  EXPECT_EQ(MainDialogSpec(dialog).buttons.size(), 2u);
}

// Command returns true when the dialog should end. A readme or an unknown id leaves it open,
// cancel ends it, and uninstall ends it only when the removal returns 0.
TEST_F(MainDialog, Commands) {
  Env("INSTREADME Read\n");
  {
    TMainDialog dialog(Recording());
    dialog.Init();
    EXPECT_FALSE(dialog.Command(1001));
    // Without INSTREADMEFL the name falls back to readme.txt.
    EXPECT_EQ(opened_, std::vector<std::string>{"readme.txt"});
    EXPECT_FALSE(dialog.Command(999));  // no such control
    removal_result_ = -1;               // the removal stopped: the dialog stays
    EXPECT_FALSE(dialog.Command(1002));
    removal_result_ = 0;
    EXPECT_TRUE(dialog.Command(1002));
    EXPECT_EQ(removals_, 2);
  }
  Env("INSTREADME Read\nINSTREADMEFL doc\\manual.html\n");
  TMainDialog dialog(Recording());
  dialog.Init();
  dialog.Command(1001);
  EXPECT_EQ(opened_.back(), "doc\\manual.html");
  EXPECT_TRUE(dialog.Command(1000));
  // The count carries over from the first dialog, so an unchanged 2 shows that cancel started no
  // removal.
  EXPECT_EQ(removals_, 2);
}

TEST_F(MainDialog, ARemovedSlotDoesNothing) {
  TMainDialog dialog(Recording());
  dialog.Init();
  EXPECT_FALSE(dialog.Command(1002));
  EXPECT_EQ(removals_, 0);
  EXPECT_TRUE(dialog.Close());
}

// The removal callback calls back into its own dialog, as window events could during a removal.
// Both nested flags start true, so finding them false proves that the calls were made and refused.
// The callback returns -1, which leaves the dialog open and lets the final Close succeed once busy
// is back to 0.
TEST_F(MainDialog, CommandsAndClosingWaitWhileARemovalRuns) {
  TMainDialog* self = nullptr;
  bool nested_command = true, nested_close = true;
  TMainDialog dialog({[&] {
                        nested_command = self->Command(1000);  // a second click on 中止
                        nested_close = self->Close();          // the window's close button
                        EXPECT_EQ(self->busy(), 1);
                        return -1;
                      },
                      [](const std::string&) {}});
  // The callback is built before the dialog exists, so it reaches it through this pointer, which
  // must be set before the first command.
  self = &dialog;
  dialog.Init();
  EXPECT_FALSE(dialog.Command(1001));
  EXPECT_FALSE(nested_command);
  EXPECT_FALSE(nested_close);
  EXPECT_FALSE(dialog.ended());
  EXPECT_EQ(dialog.busy(), 0);
  EXPECT_TRUE(dialog.Close());
}

TEST(ConfirmDialog, NamesTheFolderAndStartsUnticked) {
  ToolDialogSpec spec = ConfirmDialogSpec("/games/Game");
  EXPECT_EQ(Cp932ToUtf8Lossy(spec.title), "アンインストールの確認");
  ASSERT_EQ(spec.texts.size(), 1u);
  EXPECT_EQ(Cp932ToUtf8Lossy(spec.texts[0].text),
            "フォルダ[/games/Game]のファイルを削除します。\nよろしいですか？");
  ASSERT_EQ(spec.checks.size(), 1u);
  EXPECT_EQ(Cp932ToUtf8Lossy(spec.checks[0].label), "セーブファイルも削除する");
  EXPECT_FALSE(spec.checks[0].checked);
  ASSERT_EQ(spec.buttons.size(), 2u);
  EXPECT_EQ(spec.default_button, spec.buttons[0].id);
}

TEST(ConfirmDialog, NoWindowUnderTheDummyDriverIsNoConfirmation) {
  EXPECT_FALSE(ConfirmRemoval("/games/Game"));
}

}  // namespace
}  // namespace sorvin
