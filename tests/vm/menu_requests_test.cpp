// The player's save commands: the slot table, the quick-save ring (a failed write keeps it),
// the request state machine with system menus and the input mask, and the offered save name.
#include "vm/save/menu_requests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "host/file_layer.h"
#include "host/input_state.h"
#include "host/settings_env.h"
#include "host/settings_registry.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "platform/text_encoding.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/temp_folder.h"
#include "vm/save/save_file_dialog.h"
#include "vm/save/save_state.h"

namespace sorvin::test {
namespace {

// One call of the menu hook as the code under test made it. The hook is a plain function without a
// context argument, so the calls are collected in a global that SetUp empties.
struct Fired {
  uint32_t code;
  bool has_arg;
  int32_t arg;
};
std::vector<Fired> g_fired;
void Record(uint32_t code, bool has_arg, int32_t arg) { g_fired.push_back({code, has_arg, arg}); }

class MenuRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings and saves both live under folder_, a member that is new for each test, so no ring
    // position or save file carries over. The caches are dropped after the root has moved, so that
    // values read earlier do not stand in for the new folder's.
    SetSettingsRootForTesting(folder_.path() / "settings");
    ResetSettingsCachesForTesting();
    SetSaveFolder((folder_.path() / "game").string());
    ResetSaveSnapshot();
    ResetMenuRequests();
    SaveFlags().loaded_since_save = 0;
    ResetInputForTesting();
    UnmaskInput();
    g_fired.clear();
    SetMenuHookFire(Record);
    // With the failsafes at 0 a quick save or load asks no question first, so a test needs to
    // script just the closing message. The test of the question turns the save one on again.
    WriteEngineRegInt("QuicksaveFailsafe", 0);
    WriteEngineRegInt("QuickloadFailsafe", 0);
  }
  void TearDown() override {
    SetMenuHookFire(nullptr);
    // Cleared here as well, in case a test ends early with a fault still set.
    SetAtomicWriteFaultsForTesting({});
    ReleaseSaveSnapshot();
    SetSaveFolder("");
    UnmaskInput();
  }
  bool QuickFileExists(int d) const {
    return std::filesystem::exists(folder_.path() / "game" / "savedata" /
                                   ("sorvin_quick" + std::to_string(d) + ".sav"));
  }
  TempFolder folder_;
};

struct SlotCase {
  int32_t slot, quick_num;
  const char* file;
};

TEST(SaveSlotTable, SlotsNameTheirFiles) {
  // Slots -1 and 10001 name the last-played file, and 0 to 9999 name numbered files. The others
  // name ring file (QuickNum - (slot - 10003)) mod 8, with the remainder kept in 0 to 7. With
  // QuickNum 0, slot 10010 gives -7 and so file 1; 20000 gives -9997 and so file 3. A stored
  // QuickNum of -5 gives file 3 for slot 10003.
  const SlotCase cases[] = {
      {-1, 0, "savedata\\sorvin_last.sav"},       {10001, 0, "savedata\\sorvin_last.sav"},
      {0, 0, "savedata\\sorvin_0000.sav"},        {9999, 0, "savedata\\sorvin_9999.sav"},
      {10000, 0, "savedata\\sorvin_quick3.sav"},  {10002, 0, "savedata\\sorvin_quick1.sav"},
      {10003, 0, "savedata\\sorvin_quick0.sav"},  {10004, 0, "savedata\\sorvin_quick7.sav"},
      {10010, 0, "savedata\\sorvin_quick1.sav"},  {10003, 7, "savedata\\sorvin_quick7.sav"},
      {10010, 7, "savedata\\sorvin_quick0.sav"},  {20000, 0, "savedata\\sorvin_quick3.sav"},
      {10003, -5, "savedata\\sorvin_quick3.sav"},
  };
  for (const SlotCase& c : cases)
    EXPECT_EQ(SaveSlotFileName(c.slot, c.quick_num), c.file) << c.slot << " with QuickNum " << c.quick_num;
}

TEST_F(MenuRequestsTest, AQuickSaveAdvancesTheRingAndWrapsAfterEight) {
  ScriptedBoxes boxes;
  // Nine quick saves follow, one here and eight in the loop, and each shows a message that needs
  // an answer.
  for (int k = 0; k < 9; ++k) boxes.Answer(BoxAnswer::kOk);
  // 7 is the last place in the ring, so the first save has to wrap to file 0.
  WriteEngineRegInt("QuickNum", 7);
  SaveFlags().loaded_since_save = 1;
  ASSERT_TRUE(QuickSave());
  EXPECT_TRUE(QuickFileExists(0));
  EXPECT_EQ(ReadQuickNum(), 0);
  EXPECT_EQ(SaveFlags().loaded_since_save, 0);
  EXPECT_EQ(SaveSlotPath(10003), "savedata\\sorvin_quick0.sav") << "the newest";
  EXPECT_EQ(SaveSlotPath(10004), "savedata\\sorvin_quick7.sav") << "the one before";
  ASSERT_EQ(boxes.TextsUtf8().size(), 1u);
  EXPECT_NE(boxes.TextsUtf8()[0].find("クイックセーブしました"), std::string::npos);
  for (int k = 1; k <= 8; ++k) {
    ASSERT_TRUE(QuickSave());
    // The loop goes on from 0 through 1 to 7, and at k = 8 the expected number is 0 again.
    EXPECT_EQ(ReadQuickNum(), k % 8);
  }
}

TEST_F(MenuRequestsTest, AFailedQuickSaveLeavesTheRingAndReportsNoSuccess) {
  WriteEngineRegInt("QuickNum", 3);
  // The write breaks in three places: part way through the data, at the flush and at the final
  // rename. Starting from QuickNum 3 the save would go to file 4, which must not appear in any of
  // them.
  const AtomicWriteFaults faults[] = {{.fail_after_bytes = 100}, {.fail_fsync = true}, {.fail_rename = true}};
  for (const AtomicWriteFaults& f : faults) {
    ScriptedBoxes boxes;
    boxes.Answer(BoxAnswer::kOk);
    SaveFlags().loaded_since_save = 1;
    SetAtomicWriteFaultsForTesting(f);
    EXPECT_FALSE(QuickSave());
    SetAtomicWriteFaultsForTesting({});
    EXPECT_EQ(ReadQuickNum(), 3);
    EXPECT_FALSE(QuickFileExists(4));
    // The flag was set to 1 beforehand; a failed save must not clear it as a successful one does.
    EXPECT_EQ(SaveFlags().loaded_since_save, 1);
    for (const std::string& text : boxes.TextsUtf8())
      EXPECT_EQ(text.find("クイックセーブしました"), std::string::npos);
  }
}

TEST_F(MenuRequestsTest, TheQuickSaveQuestionAnsweredNoWritesNothing) {
  WriteEngineRegInt("QuicksaveFailsafe", 1);
  ScriptedBoxes boxes;
  boxes.Answer(BoxAnswer::kNo);
  EXPECT_FALSE(QuickSave());
  // Nothing is stored, so QuickNum reads 0 and file 1 is the one a Yes would have written.
  EXPECT_FALSE(QuickFileExists(1));
  EXPECT_EQ(ReadQuickNum(), 0);
}

TEST_F(MenuRequestsTest, AQuickLoadWithoutAUsableFileSaysWhyAndStays) {
  {
    // The inner block ends these boxes before the second set is made, so each set counts its own
    // single message.
    ScriptedBoxes boxes;
    boxes.Answer(BoxAnswer::kOk);
    EXPECT_FALSE(QuickLoad());
    ASSERT_EQ(boxes.TextsUtf8().size(), 1u);
    EXPECT_NE(boxes.TextsUtf8()[0].find("クイックセーブされていません"), std::string::npos);
  }
  // The file now exists but cannot be loaded, which must give the failure message and not the one
  // about a missing quick save.
  folder_.Write("game/savedata/sorvin_quick0.sav", "not a save at all");
  ScriptedBoxes boxes;
  boxes.Answer(BoxAnswer::kOk);
  EXPECT_FALSE(QuickLoad());
  ASSERT_EQ(boxes.TextsUtf8().size(), 1u);
  EXPECT_NE(boxes.TextsUtf8()[0].find("ロードに失敗しました"), std::string::npos);
  EXPECT_EQ(SaveFlags().loaded_since_save, 0);
}

TEST_F(MenuRequestsTest, RequestsGoToTheirHooksOneTickAtATime) {
  const std::pair<int32_t, uint32_t> hooks[] = {
      {1, menu_hook::kLoad},        {3, menu_hook::kSave},        {92, menu_hook::kFullScreen},
      {93, menu_hook::kWindowMode}, {95, menu_hook::kCloseQuery}, {96, menu_hook::kNextChoice},
      {97, menu_hook::kPrevChoice}, {98, menu_hook::kHelp},       {99, menu_hook::kConfig},
  };
  for (const auto& [code, hook] : hooks) {
    g_fired.clear();
    // The code of the previous round is still in progress here; without an open system menu that
    // does not block a new request.
    ASSERT_TRUE(AcceptMenuRequest(code));
    PostMenuRequest(code);
    EXPECT_EQ(ProcessMenuRequest(), 0);
    ASSERT_EQ(g_fired.size(), 1u) << code;
    EXPECT_EQ(g_fired[0].code, hook) << code;
    EXPECT_EQ(GetMenuRequestInProgress(), code);
    // A second call must not fire the hook again, although the request stays in progress.
    EXPECT_EQ(ProcessMenuRequest(), 0);
    EXPECT_EQ(g_fired.size(), 1u) << "handled once: " << code;
  }
  WriteEngineRegInt("WideMode", 1);
  g_fired.clear();
  PostMenuRequest(94);
  ProcessMenuRequest();
  ASSERT_EQ(g_fired.size(), 1u);
  EXPECT_TRUE(g_fired[0].has_arg);
  EXPECT_EQ(g_fired[0].arg, 1) << "the wide-mode hook gets the stored mode";
  g_fired.clear();
  PostMenuRequest(50);
  EXPECT_EQ(ProcessMenuRequest(), 0);
  EXPECT_TRUE(g_fired.empty()) << "no handling for the codes between";
}

TEST_F(MenuRequestsTest, ANewerPostReplacesThePendingOne) {
  PostMenuRequest(1);
  PostMenuRequest(3);
  ProcessMenuRequest();
  ASSERT_EQ(g_fired.size(), 1u);
  EXPECT_EQ(g_fired[0].code, menu_hook::kSave);
}

TEST_F(MenuRequestsTest, MaskedInputLetsOnlyTheScreenAndCloseRequestsThrough) {
  MaskInput();
  for (int32_t code : {1, 3, 5, 6, 96, 99}) {
    PostMenuRequest(code);
    EXPECT_EQ(MenuRequests().pending, 0) << code;
  }
  for (int32_t code : {92, 93, 94, 95}) {
    // Each post overwrites the one before, so pending shows the latest code without any processing
    // in between.
    PostMenuRequest(code);
    EXPECT_EQ(MenuRequests().pending, code);
  }
}

TEST_F(MenuRequestsTest, AnOpenSystemMenuDropsItsOwnRequestAndHoldsTheOthers) {
  PostMenuRequest(3);
  ProcessMenuRequest();
  EnterSystemMenu();
  // Opening the menu takes over the code in progress, 3 here, and that is the code refused while
  // it stays open.
  EXPECT_EQ(MenuRequests().system_menu, 3) << "the menu answers the request in progress";
  g_fired.clear();
  EXPECT_FALSE(AcceptMenuRequest(3)) << "the same request again is dropped";
  NotifySystemMenu();
  EXPECT_TRUE(g_fired.empty());

  ASSERT_TRUE(AcceptMenuRequest(1));
  PostMenuRequest(1);
  // A different request is accepted but held. The open menu is told through the interrupt hook,
  // once, and processing leaves the request pending until LeaveSystemMenu.
  NotifySystemMenu();
  ASSERT_EQ(g_fired.size(), 1u);
  EXPECT_EQ(g_fired[0].code, menu_hook::kInterrupt);
  NotifySystemMenu();
  EXPECT_EQ(g_fired.size(), 1u) << "told once";
  EXPECT_EQ(ProcessMenuRequest(), 0);
  EXPECT_EQ(MenuRequests().pending, 1) << "it waits while the menu is open";

  LeaveSystemMenu();
  EXPECT_EQ(GetMenuRequestInProgress(), 0);
  ProcessMenuRequest();
  ASSERT_EQ(g_fired.size(), 2u);
  EXPECT_EQ(g_fired[1].code, menu_hook::kLoad);
}

TEST_F(MenuRequestsTest, ASystemMenuOpenedWithoutARequestStillCounts) {
  EnterSystemMenu();
  // With no request in progress the menu counts as code 1, so request 1 is refused as its own.
  EXPECT_EQ(MenuRequests().system_menu, 1);
  EXPECT_FALSE(AcceptMenuRequest(1));
  ResetMenuRequests();
  EXPECT_EQ(MenuRequests().system_menu, 0) << "a run start closes it";
}

TEST(ProposedSaveName, ForbiddenCharactersBecomeFullWidthAndDoubleByteOnesStay) {
  std::tm when{};
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024 and give 24年03月 in
  // the name.
  when.tm_year = 124;
  when.tm_mon = 2;
  when.tm_mday = 9;
  when.tm_hour = 7;
  when.tm_min = 5;
  EXPECT_EQ(Cp932ToUtf8Lossy(ProposedSaveName("Day 1: Morning", when)),
            "Day 1： Morning（24年03月09日 07時05分）.sav");
  // The 41 bytes are eleven ASCII letters and ten full-width signs of three UTF-8 bytes each,
  // which cuts off the date part.
  EXPECT_EQ(Cp932ToUtf8Lossy(ProposedSaveName("a\\b/c,d;e*f?g'h<i>j|k", when)).substr(0, 41),
            "a￥b／c，d；e＊f？g”h＜i＞j｜k");
  // Both have 0x5C as their second byte.
  EXPECT_EQ(Cp932ToUtf8Lossy(ProposedSaveName(Jp("ソ表"), when)).substr(0, 6), "ソ表");
}

}  // namespace
}  // namespace sorvin::test
