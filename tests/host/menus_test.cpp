// The menu bars of the editions, the start-up trimming by env and registry keys, and the check
// marks and greyed items that UpdateMenuState keeps.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/input_state.h"
#include "host/menu_ids.h"
#include "platform/text_encoding.h"
#include "tests/host/menu_fixture.h"

namespace sorvin {
namespace {

using Ids = std::vector<uint32_t>;

// Walks depth first and adds a node before its children, so the ids come out in the order of the
// bar. Nodes of other kinds add no id, but their children are still visited.
void CollectIds(const std::vector<MenuNode>& nodes, Ids* out) {
  for (const MenuNode& n : nodes) {
    if (n.kind == MenuNode::Kind::kCommand) out->push_back(n.id);
    CollectIds(n.children, out);
  }
}

class MenuTest : public test::MenuFixture {
 protected:
  void TearDown() override {
    // The base fixture does not reset input. A mask left behind would grey the save item in the
    // next test, as the masked case in UpdateMenuStateFollowsModeSaveChoicesAndOptions shows.
    ResetInputForTesting();
    MenuFixture::TearDown();
  }
  Ids Visible() {
    Ids ids;
    CollectIds(MainMenu().bar(), &ids);
    return ids;
  }
};

TEST_F(MenuTest, EachEditionKeyPicksItsBarAndTheFirstKeyWins) {
  struct Case {
    const char* env;
    const char* resource;
    size_t top_level;
  };
  // Rows with two keys pair neighbours in the ranking, which fixes the whole order: ZEPAMENU beats
  // UXAMENU, UXAMENU beats QELMENU, and QELMENU beats NOCONFIG. With no key the plain main bar is
  // used.
  const Case cases[] = {
      {"", "SORVIN_MAIN", 7},
      {"ZEPAMENU 1\nUXAMENU 1\n", "SORVIN_MAIN_ZEPA", 7},
      {"UXAMENU 1\nQELMENU 1\n", "SORVIN_MAIN_UXA", 7},
      {"QELMENU 1\nNOCONFIG 1\n", "SORVIN_MAIN_QEL", 8},
      {"NOCONFIG 1\n", "SORVIN_MAIN_NOCONFIG", 8},
  };
  for (const Case& c : cases) {
    // Drops the keys of the previous row, so that the row's own text alone picks the bar.
    FreeEnvFile();
    Start(c.env);
    EXPECT_STREQ(MenuResourceNameOf(CurrentMenuEdition()), c.resource) << c.env;
    EXPECT_EQ(MainMenu().bar().size(), c.top_level) << c.resource;
  }
}

TEST_F(MenuTest, LabelsAreTheResourcesOwnPerEdition) {
  struct Case {
    const char* env;
    uint32_t id;
    const char* label;
    const char* shortcut;
  };
  // The same id can differ in label and key between bars: 40009 has F2 on the main bar but F4 on
  // the UXA bar, where F2 belongs to 40002. Some labels carry the key in their own text, such as
  // "(F6)", and then shortcut is empty.
  const Case cases[] = {
      {"", 40009, "セーブ(&S)", "F2"},
      {"UXAMENU 1\n", 40009, "セーブ(&S)", "F4"},
      {"UXAMENU 1\n", 40002, "フルスクリーン(&F)", "F2"},
      {"QELMENU 1\n", 40014, "オートプレイ", "F6"},
      {"UXAMENU 1\n", 40014, "オートモード(F6)", ""},
      {"NOCONFIG 1\n", 40030, "設定(F9)", ""},
      {"", 40003, "ウインドウ(&W)", "Alt+Enter"},
  };
  for (const Case& c : cases) {
    FreeEnvFile();
    Start(c.env);
    const MenuNode* n = MainMenu().Find(c.id);
    // Must stop the test here, since the next lines read through n.
    ASSERT_NE(n, nullptr) << c.id;
    EXPECT_EQ(Cp932ToUtf8Lossy(n->label_cp932), c.label) << c.env << c.id;
    EXPECT_EQ(n->shortcut, c.shortcut) << c.env << c.id;
  }
  FreeEnvFile();
  Start("ZEPAMENU 1\n");
  // Index 5 is the sixth of the seven top-level entries this bar has.
  const MenuNode& mahjong = MainMenu().bar()[5];
  ASSERT_EQ(mahjong.children.size(), 2u) << "two sub-popups";
  EXPECT_EQ(Cp932ToUtf8Lossy(mahjong.children[1].label_cp932), "フリーモード難易度(&L)");
  EXPECT_EQ(mahjong.children[1].children.size(), 5u);
}

TEST_F(MenuTest, TheBareMainBarLosesEveryItemItsKeysDoNotAskFor) {
  Start("");
  TrimMenu();
  // Compares the complete list in order, so an item left over, lost or moved fails the test.
  EXPECT_EQ(Visible(), (Ids{40009, 40011, 40010, 40012, 40007, 40005, 40006, 40017, 40001, 40002, 40003,
                            40034, 40014, 40013, 40008, 40004}));
  EXPECT_EQ(RegValue("MovieDisableMenu"), -1) << "nothing written while the movie item goes";
}

// Runs start-up trimming once per row with the row's env and registry values. A row checks just
// the ids it lists; what else happens to the bar goes unnoticed.
TEST_F(MenuTest, TrimmingFollowsTheKeys) {
  struct Case {
    const char* name;
    const char* env;
    std::vector<std::pair<const char*, int32_t>> reg;
    bool development;
    Ids present, absent, grey, checked;
  };
  const Case cases[] = {
      {"help and no save-as",
       "HELP_FILE help.html\nNOSAVEAS 1\n",
       {},
       false,
       {40028},
       {40011, 40012},
       {},
       {}},
      {"help none in any case", "HELP_FILE NoNe\n", {}, false, {}, {40028}, {}, {}},
      {"function keys off",
       "NOCONFIG 1\nFNDISABLE 1\n",
       {},
       false,
       {40009},
       {40014, 40013, 40008, 40030},
       {},
       {}},
      {"load and save off", "LOADSAVEDISABLE 1\n", {}, false, {}, {}, {40009, 40011, 40010, 40012}, {}},
      {"capture off", "CAPTUREDISABLE 1\n", {}, false, {}, {}, {40007}, {}},
      {"movie item kept", "", {{"MovieDisableMenu", 1}}, false, {40040}, {}, {}, {}},
      {"movie item checked", "", {{"AbnormalMovieTerminateFlg", 1}}, false, {40040}, {}, {}, {40040}},
      {"wide mode checked", "WIDEMODEMENU 1\n", {{"WideMode", 1}}, false, {40049}, {}, {}, {40049}},
      {"error log in development", "", {}, true, {40037}, {}, {}, {}},
      {"previous choice kept", "RETLASTSEL_ENABLE 1\n", {}, false, {40047}, {}, {}, {}},
      {"font and voice kept", "FONTSEL 1\nVOICESEL 1\n", {}, false, {40035, 40038}, {}, {}, {}},
      {"joystick kept", "JOYUSE 1\n", {}, false, {40039}, {}, {}, {}},
      {"missing ids are harmless",
       "QELMENU 1\nNOSAVEAS 1\nLOADSAVEDISABLE 1\n",
       {},
       false,
       {40047, 40045},
       {},
       {40009, 40010},
       {}},
  };
  for (const Case& c : cases) {
    // The framework has already run SetUp once, so tearing down first keeps the calls paired; its
    // own TearDown then closes the last row.
    TearDown();
    SetUp();
    // Has to follow TearDown, which puts the flag back to true.
    product_mode() = !c.development;
    // Registry values and env are both in place before TrimMenu, because it decides from them what
    // to remove, grey or check.
    for (const auto& [name, v] : c.reg) Reg(name, v);
    Start(c.env);
    TrimMenu();
    for (uint32_t id : c.present) EXPECT_TRUE(Has(id)) << c.name << " " << id;
    for (uint32_t id : c.absent) EXPECT_FALSE(Has(id)) << c.name << " " << id;
    for (uint32_t id : c.grey) EXPECT_FALSE(Enabled(id)) << c.name << " " << id;
    for (uint32_t id : c.checked) EXPECT_TRUE(Checked(id)) << c.name << " " << id;
    // Covers both rows that keep 40040, whether its cause is MovieDisableMenu or
    // AbnormalMovieTerminateFlg.
    if (std::find(c.present.begin(), c.present.end(), 40040u) != c.present.end()) {
      EXPECT_EQ(RegValue("MovieDisableMenu"), 1) << c.name << ": the item stays in later starts";
    }
  }
}

TEST_F(MenuTest, UpdateMenuStateFollowsModeSaveChoicesAndOptions) {
  Start("ZEPAMENU 1\n");
  TrimMenu();
  SetNanido(2);
  SetGameSpeed(3);
  UpdateMenuState();
  // The value is an offset from the first id of its group: 2 gives 40018 + 2 = 40020, and speed 3
  // gives 40023 + 3 = 40026. Checking whole ranges also proves that no other item of the group is
  // marked.
  for (uint32_t id = 40018; id <= 40022; ++id) EXPECT_EQ(Checked(id), id == 40020) << id;
  for (uint32_t id = 40023; id <= 40026; ++id) EXPECT_EQ(Checked(id), id == 40026) << id;
  EXPECT_TRUE(Checked(40003));
  EXPECT_FALSE(Checked(40002));
  EXPECT_TRUE(Enabled(40009));

  // The marks change at the next UpdateMenuState, not here. 40002 and 40003 act as a pair, with
  // one checked at a time.
  SetFullScreen(1);
  MaskInput();
  UpdateMenuState();
  EXPECT_TRUE(Checked(40002));
  EXPECT_FALSE(Checked(40003));
  EXPECT_FALSE(Enabled(40009)) << "input masked";
  // Input is unmasked before saving is switched off, so the grey below can have just one cause.
  UnmaskInput();
  host_.save_enabled = false;
  UpdateMenuState();
  EXPECT_FALSE(Enabled(40009)) << "saving disabled";
}

// next_choice is set and prev_choice keeps its default of false, so 40048 and 40047 must differ
// after the same update. save_enabled is still true, which leaves LOADSAVEDISABLE as the reason
// why 40009 is grey.
TEST_F(MenuTest, ChoiceItemsFollowTheirFlagsAndLoadSaveDisableStaysGrey) {
  Start("QELMENU 1\nLOADSAVEDISABLE 1\n");
  TrimMenu();
  host_.next_choice = true;
  UpdateMenuState();
  EXPECT_TRUE(Enabled(40048));
  EXPECT_FALSE(Enabled(40047));
  EXPECT_FALSE(Enabled(40009)) << "the start-up grey is not undone by saving being enabled";
  EXPECT_TRUE(Enabled(40045)) << "quick save is not one of the greyed items";
}

}  // namespace
}  // namespace sorvin
