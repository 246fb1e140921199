// Removals on temporary installs: what goes, what stays and what the user is told.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/registry.h"
#include "platform/atomic_file.h"
#include "remover/install_folder.h"
#include "tests/remover/remover_fixture.h"

namespace sorvin {
namespace {

namespace fs = std::filesystem;
using test::Exists;

// Has to stand before the sections and end with a newline, because tests append further keys such
// as INSTFOL to it.
const std::string kEnvKeys =
    "TITLEBAR SorvinTest\nREG_GLOBAL TestCo\nREG_LOCAL TestGame\nINST_GROUP Group\n"
    "INSTREADME お読みください\nINSTREADMEFL readme.txt\nINI_FILE game.ini\nINI_SECTION TestGame\n";
// A line of "-" closes each list. The first list is deleted in every confirmed removal, the second
// only when the user also ticked the save files.
const std::string kEnvSections =
    "[delfiles]\ngame.arc\nsub\\*.dat\nreadme.txt\n-\n[delfiles_user]\nsavedata\\*.sav\n-\n";

// What must be gone even without the user files. install.arc, insttscr.qvt and help.GID are in no
// list and are still expected to go, and b.DAT checks that "*.dat" ignores case.
const char* const kInstalled[] = {"install.arc", "insttscr.qvt", "help.GID",  "game.arc",
                                  "sub/a.dat",   "sub/b.DAT",    "readme.txt"};

std::string MenuFolder(const test::InstallFixture& f) {
  return f.Path("home/data/applications/Group/SorvinTest");
}

class Removal : public testing::Test {
 protected:
  // Lays out all that a removal should find: listed files, a save file, three menu shortcuts, a
  // desktop shortcut, an uninstall entry, an INI file with a second section that must survive, and
  // a stored setting.
  void SetUp() override {
    f.WriteInstallEnv(kEnvKeys + kEnvSections);
    for (const char* name : kInstalled) f.WriteInstall(name);
    f.WriteInstall("savedata/s1.sav");
    f.Write("home/data/applications/Group/SorvinTest/SorvinTest.desktop");
    f.Write("home/data/applications/Group/SorvinTest/SorvinTest お読みください.desktop");
    f.Write("home/data/applications/Group/SorvinTest/SorvinTest アンインストール.desktop");
    f.Write("home/Desktop/SorvinTest.desktop");
    f.Write("home/data/sorvin/uninstall/TolvuSorvinTest");
    f.Write("home/config/sorvin/ini/game.ini", "[Other]\na=1\n[TestGame]\nb=2\n");
    ASSERT_EQ(WriteRegString("TestCo", "TestGame", "Volume", "1"), 0);
  }
  // Without a local name this is the folder above the settings of all games under that global
  // name. The result is dereferenced unchecked, so pass only names that form a valid key.
  std::string SettingsFolder(const std::string& global, const std::string& local = "") {
    auto key = local.empty() ? EngineSettingsParentKey(global) : EngineSettingsKey(global, local);
    return SettingsKeyFolder(key)->string();
  }

  test::InstallFixture f;
  test::FakeRemovalUi ui;
};

// A confirm value of true means confirmed with the user files ticked, so savedata goes too and the
// install folder ends up empty. TestGame is the only key under TestCo here, which is why the
// folder above it disappears as well.
TEST_F(Removal, RemovesTheWholeInstall) {
  ui.confirm = true;
  EXPECT_EQ(f.Remove(ui), 0);
  EXPECT_FALSE(Exists(f.Install(""))) << f.report.Text();
  EXPECT_TRUE(Exists(f.Path("games")));  // no INSTFOL: the parent stays
  EXPECT_FALSE(Exists(SettingsFolder("TestCo")));
  EXPECT_FALSE(Exists(f.Path("home/data/applications/Group")));
  EXPECT_TRUE(Exists(f.Path("home/data/applications")));
  EXPECT_FALSE(Exists(f.Path("home/Desktop/SorvinTest.desktop")));
  EXPECT_FALSE(Exists(f.Path("home/data/sorvin/uninstall/TolvuSorvinTest")));
  std::string ini;
  ASSERT_TRUE(ReadWholeFile(f.Path("home/config/sorvin/ini/game.ini"), ini));
  EXPECT_EQ(ini, "[Other]\na=1\n");
  EXPECT_EQ(ui.infos, std::vector<std::string>{"アンインストールを終了します"});
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_TRUE(f.report.failed.empty() && f.report.refused.empty()) << f.report.Text();
}

// A confirm value of false still means yes, just without the user files; only an empty optional
// stops the removal.
TEST_F(Removal, UserFilesOnlyWhenTicked) {
  ui.confirm = false;
  EXPECT_EQ(f.Remove(ui), 0);
  EXPECT_TRUE(Exists(f.Install("savedata/s1.sav")));
  EXPECT_FALSE(Exists(f.Install("remover")));
  for (const char* name : kInstalled) EXPECT_FALSE(Exists(f.Install(name))) << name;
  EXPECT_FALSE(Exists(f.Install("sub")));  // emptied by "sub\*.dat"
  EXPECT_FALSE(Exists(f.Install("install.env")));
}

// INSTFOL names the parent, yet games has to stay because the install folder inside it is not
// empty. The leftover message comes before the closing one, and neither changes the result of 0.
TEST_F(Removal, LeftoversAreReportedAndKept) {
  f.WriteInstallEnv(kEnvKeys + "INSTFOL games\n" + kEnvSections);
  f.WriteInstall("notes.txt");
  ui.confirm = true;
  EXPECT_EQ(f.Remove(ui), 0);
  EXPECT_TRUE(Exists(f.Install("notes.txt")));
  EXPECT_FALSE(Exists(f.Install("remover")));
  ASSERT_EQ(ui.infos.size(), 2u);
  // Install("") ends in a slash and the message names the folder without it, so the last character
  // is cut off.
  EXPECT_EQ(ui.infos[0], "フォルダ[" + f.Install("").substr(0, f.Install("").size() - 1) +
                             "]にはユーザファイルが残っています。");
  EXPECT_EQ(f.report.kept, std::vector<std::string>{f.Install("notes.txt")});
  EXPECT_TRUE(Exists(f.Path("games")));
}

// INSTFOL must equal the parent's whole name. "mes" is only the tail of "games" and so must not
// match.
TEST_F(Removal, TheInstfolParentGoesOnlyWhenItMatches) {
  struct {
    const char* instfol;
    bool parent_removed;
  } cases[] = {{"games", true}, {"mes", false}, {"other", false}, {"", false}};
  for (const auto& c : cases) {
    f.WriteInstallEnv(kEnvKeys + "INSTFOL " + c.instfol + "\n" + kEnvSections);
    // The previous round deleted the install folder, so each round puts the program file back.
    f.WriteInstall("remover");
    test::FakeRemovalUi run;
    run.confirm = true;
    EXPECT_EQ(f.Remove(run), 0);
    EXPECT_FALSE(Exists(f.Install("")));
    EXPECT_EQ(Exists(f.Path("games")), !c.parent_removed) << c.instfol;
  }
}

// A key is removed only when both names are usable; a missing, empty, "-x" or dotted name leaves
// all settings alone and the removal still returns 0. In the first case only TestGame goes, since
// TestCo still holds Other.
TEST_F(Removal, SettingsOfOtherGamesStay) {
  struct {
    const char* keys;
    bool own_removed, global_removed;
  } cases[] = {
      {"REG_GLOBAL TestCo\nREG_LOCAL TestGame\n", true, false},  // Other still lives under TestCo
      {"REG_LOCAL TestGame\n", false, false},                    // REG_GLOBAL missing: "-"
      {"REG_GLOBAL TestCo\nREG_LOCAL\n", false, false},          // an empty REG_LOCAL is no key
      {"REG_GLOBAL TestCo\nREG_LOCAL -x\n", false, false},
      {"REG_GLOBAL TestCo\nREG_LOCAL a/../b\n", false, false},
      {"REG_GLOBAL ..\nREG_LOCAL TestGame\n", false, false},
  };
  for (const auto& c : cases) {
    // Both keys are written again each round because an earlier round may have removed one.
    ASSERT_EQ(WriteRegString("TestCo", "TestGame", "Volume", "1"), 0);
    ASSERT_EQ(WriteRegString("TestCo", "Other", "Volume", "1"), 0);
    f.WriteInstallEnv("TITLEBAR SorvinTest\n" + std::string(c.keys) + kEnvSections);
    f.WriteInstall("remover");
    test::FakeRemovalUi run;
    run.confirm = true;
    EXPECT_EQ(f.Remove(run), 0);
    EXPECT_EQ(Exists(SettingsFolder("TestCo", "TestGame")), !c.own_removed) << c.keys;
    EXPECT_EQ(Exists(SettingsFolder("TestCo")), !c.global_removed) << c.keys;
    EXPECT_TRUE(Exists(SettingsFolder("TestCo", "Other"))) << c.keys;
  }
}

// With INSTREADMEFL set to "-" the readme shortcut is passed over, so it stays while the other two
// in the same menu folder go.
TEST_F(Removal, AReadmeOfMinusKeepsOnlyTheReadmeShortcut) {
  f.WriteInstallEnv("TITLEBAR SorvinTest\nINST_GROUP Group\nINSTREADMEFL -\n" + kEnvSections);
  ui.confirm = true;
  EXPECT_EQ(f.Remove(ui), 0);
  EXPECT_TRUE(Exists(MenuFolder(f) + "/SorvinTest お読みください.desktop"));
  EXPECT_FALSE(Exists(MenuFolder(f) + "/SorvinTest.desktop"));
  EXPECT_FALSE(Exists(MenuFolder(f) + "/SorvinTest アンインストール.desktop"));
}

// Tries to leave the install folder by a parent step, an absolute path and a linked folder, the
// last both with a wildcard and with a plain name. Those four entries are the four refusals
// counted below. They are gathered into one error message, and the removal itself still returns 0.
TEST_F(Removal, NothingOutsideTheFolderIsTouched) {
  std::string outside = f.Write("outside/keep.dat");
  f.Write("games/keep.dat");
  fs::create_directory_symlink(f.Path("outside"), f.Install("linked"));
  fs::create_symlink(outside, f.Install("pointer.dat"));
  // From games/Game, "..\keep.dat" would name games/keep.dat, which exists, so the check that it
  // survives means something.
  std::string entries = "[delfiles]\n..\\keep.dat\n" + f.Path("outside/keep.dat") +
                        "\nlinked\\*.dat\nlinked\\keep.dat\npointer.dat\n-\n";
  f.WriteInstallEnv(kEnvKeys + entries);
  ui.confirm = true;
  EXPECT_EQ(f.Remove(ui), 0);
  EXPECT_TRUE(Exists(outside));
  EXPECT_TRUE(Exists(f.Path("games/keep.dat")));
  EXPECT_FALSE(Exists(f.Install("pointer.dat")));  // the link goes, not what it points to
  EXPECT_TRUE(Exists(f.Install("linked")));        // a leftover: reported, the folder stays
  EXPECT_EQ(f.report.refused.size(), 4u) << f.report.Text();
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_TRUE(ui.errors[0].starts_with("次のものは削除されませんでした。")) << ui.errors[0];
}

// Fails for one name as a missing permission would and really deletes the others. The name arrives
// relative to dirfd, so comparing it with the bare file name is enough.
int FailOnGameArc(int dirfd, const char* name, int flags) {
  if (std::strcmp(name, "game.arc") == 0) {
    errno = EACCES;
    return -1;
  }
  return ::unlinkat(dirfd, name, flags);
}

TEST_F(Removal, AFileThatCannotBeDeletedIsReportedAndTheRestGoesOn) {
  UnlinkAtFunction old = SetUnlinkAtForTesting(FailOnGameArc);
  ui.confirm = true;
  EXPECT_EQ(f.Remove(ui), 0);
  // Put back before the first ASSERT, which could leave the test early and let later tests run
  // with the failing function.
  SetUnlinkAtForTesting(old);
  EXPECT_TRUE(Exists(f.Install("game.arc")));
  EXPECT_FALSE(Exists(f.Install("readme.txt")));
  EXPECT_FALSE(Exists(SettingsFolder("TestCo")));
  EXPECT_FALSE(Exists(f.Path("home/Desktop/SorvinTest.desktop")));
  ASSERT_EQ(ui.infos.size(), 2u);
  EXPECT_NE(ui.infos[0].find("にはユーザファイルが残っています。"), std::string::npos);
  EXPECT_EQ(ui.infos[1], "アンインストールを終了します");
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_NE(ui.errors[0].find("game.arc"), std::string::npos);
}

// Each case ends before the first deletion. The result is -1 when the folder cannot be used or the
// user declines, and 0 when the location is rejected: "/remover" would empty the root and
// home/remover the home folder.
TEST_F(Removal, StopsBeforeAnythingIsDeleted) {
  // A regular file, so plain/Game/remover lies below something that is not a folder.
  f.Write("plain");
  struct {
    std::string program;
    std::optional<bool> confirm;
    int32_t result;
    const char* error;
  } cases[] = {
      {f.Path("plain/Game/remover"), true, -1, "インストールにはAdministrator権限が必要です。"},
      {f.Install("remover"), std::nullopt, -1, "アンインストールを中止しました"},
      {"/remover", true, 0, "インストール先の特定に失敗しました"},
      {f.Path("home/remover"), true, 0, "インストール先の特定に失敗しました"},
  };
  for (const auto& c : cases) {
    test::FakeRemovalUi run;
    run.confirm = c.confirm;
    TRemovalReport report;
    // Calls RunRemoval directly, because the fixture's own Remove is tied to the program in
    // games/Game.
    EXPECT_EQ(
        RunRemoval(FindRemovalPlaces(c.program), LoadRemovalSettings(), TInstallSections{}, run, report),
        c.result);
    EXPECT_EQ(run.errors, std::vector<std::string>{c.error}) << c.program;
    EXPECT_TRUE(report.removed.empty()) << report.Text();
    EXPECT_TRUE(Exists(f.Install("game.arc")));
    EXPECT_TRUE(Exists(SettingsFolder("TestCo", "TestGame")));
  }
}

}  // namespace
}  // namespace sorvin
