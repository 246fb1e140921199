// The text rules of a removal: delete patterns and their refusals, wildcard matching, names from
// game data made into file names, the desktop folder of user-dirs.dirs, folders never emptied and
// the INI section rewrite.
#include <gtest/gtest.h>

#include "platform/text_encoding.h"
#include "remover/file_patterns.h"
#include "remover/removal_places.h"
#include "remover/removal_steps.h"
#include "tests/support/temp_folder.h"

namespace sorvin {
namespace {

// Both slashes separate, and empty or "." parts are dropped, so ".\sub\\x" becomes folder "sub"
// and pattern "x". Wildcards are accepted in the last part only. A parent step is refused wherever
// it stands, and a drive letter counts as absolute even without a slash after it, as in "c:x".
TEST(InstallEntry, SplitsAndRefuses) {
  struct {
    std::string entry;
    std::vector<std::string> folders;
    std::string pattern;
    TEntryRefusal why;
  } cases[] = {
      {"a.dat", {}, "a.dat", TEntryRefusal::kNone},
      {"sub\\*.dat", {"sub"}, "*.dat", TEntryRefusal::kNone},
      {"a/b\\c.txt", {"a", "b"}, "c.txt", TEntryRefusal::kNone},
      {".\\sub\\\\x", {"sub"}, "x", TEntryRefusal::kNone},
      {"..\\x", {}, "", TEntryRefusal::kParentFolder},
      {"sub\\..\\..\\x", {}, "", TEntryRefusal::kParentFolder},
      {"..", {}, "", TEntryRefusal::kParentFolder},
      {"/etc/x", {}, "", TEntryRefusal::kAbsolute},
      {"\\x", {}, "", TEntryRefusal::kAbsolute},
      {"\\\\server\\share\\x", {}, "", TEntryRefusal::kAbsolute},
      {"C:\\x", {}, "", TEntryRefusal::kAbsolute},
      {"c:x", {}, "", TEntryRefusal::kAbsolute},
      {"s*\\x", {}, "", TEntryRefusal::kWildcardFolder},
      {"sub\\", {}, "", TEntryRefusal::kNoName},
      {"", {}, "", TEntryRefusal::kNoName},
  };
  for (const auto& c : cases) {
    // Left unset on purpose of the check below: the parser has to write a reason on success too,
    // namely kNone.
    TEntryRefusal why;
    auto path = ParseInstallEntry(c.entry, &why);
    EXPECT_EQ(why, c.why) << c.entry;
    if (c.why != TEntryRefusal::kNone) {
      EXPECT_FALSE(path) << c.entry;
      continue;
    }
    ASSERT_TRUE(path) << c.entry;
    EXPECT_EQ(path->folders, c.folders) << c.entry;
    EXPECT_EQ(path->pattern, c.pattern) << c.entry;
  }
}

// Entries come in as CP932 and their parts go out as UTF-8, which is why the expected pattern is
// the plain literal.
TEST(InstallEntry, ABackslashInsideACharacterIsNoSeparator) {
  // "表" is 0x95 0x5C in CP932: its second byte must not split the name.
  std::string name = *Utf8ToCp932("表示.dat");
  auto path = ParseInstallEntry("sub\\" + name);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->folders, std::vector<std::string>{"sub"});
  EXPECT_EQ(path->pattern, "表示.dat");
}

// Letter case is ignored, "*.*" also matches a name without a dot, and brackets are ordinary
// characters. "?" takes one whole character, so it covers the three UTF-8 bytes of "あ". For "*a*b"
// on "xaxxb" the stars take "x" and "xx"; on "xaxxbc" the "c" is left over, so the match fails.
TEST(Wildcards, MatchAsWindowsDoes) {
  struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.*", "readme", true},
      {"*.*", "a.b.c", true},
      {"*", "x", true},
      {"*.dat", "A.DAT", true},
      {"*.dat", "a.dat.bak", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a?c", "aあc", true},
      {"*.gid", "HELP.GID", true},
      {"save*.sav", "save01.sav", true},
      {"[ab].txt", "[ab].txt", true},
      {"[ab].txt", "a.txt", false},
      {"データ*.dat", "データ1.dat", true},
      {"*a*b", "xaxxb", true},
      {"*a*b", "xaxxbc", false},
      {"", "", true},
      {"", "a", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WildcardMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

// Separators turn into underscores, so "..\..\etc" becomes the single harmless name ".._.._etc".
// Names that would still mean a folder, or no name at all, give no result.
TEST(FileNames, GameNamesBecomeOneName) {
  EXPECT_EQ(CleanseFileName("Game"), "Game");
  EXPECT_EQ(CleanseFileName("a/b"), "a_b");
  EXPECT_EQ(CleanseFileName("..\\..\\etc"), ".._.._etc");
  EXPECT_EQ(CleanseFileName(*Utf8ToCp932("表示")), "表示");  // the trail byte 0x5C stays
  for (const char* bad : {"", ".", ".."}) EXPECT_FALSE(CleanseFileName(bad)) << bad;
  // 0x81 is a CP932 lead byte with no trail byte after it, so the name cannot be converted.
  EXPECT_FALSE(CleanseFileName("\x81"));
}

// $HOME is replaced by the second argument, so "$HOME/Schreibtisch" with "/h" gives
// "/h/Schreibtisch". A relative path or a file without the desktop key gives no result.
TEST(Places, DesktopFolderFromUserDirs) {
  EXPECT_EQ(ParseDesktopDir("# c\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "/h"), "/h/Schreibtisch");
  EXPECT_EQ(ParseDesktopDir("XDG_DESKTOP_DIR=\"/data/desk\"\n", "/h"), "/data/desk");
  EXPECT_EQ(ParseDesktopDir("XDG_DESKTOP_DIR=\"$HOME\"\n", "/h"), "/h");
  EXPECT_FALSE(ParseDesktopDir("XDG_DESKTOP_DIR=\"relative\"\n", "/h"));
  EXPECT_FALSE(ParseDesktopDir("XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/h"));
}

// Paths are resolved before they are compared: "/usr/../etc" counts as /etc, and the home folder
// is recognised with "/." after it. An empty path is forbidden as well.
TEST(Places, FoldersNeverEmptied) {
  // A home that matches none of the tested folders, so that the other rules alone decide.
  const char* home = "/tmp/sorvin_test_home_that_does_not_exist";
  EXPECT_TRUE(IsForbiddenInstallFolder("/", home));
  EXPECT_TRUE(IsForbiddenInstallFolder("/usr", home));
  EXPECT_TRUE(IsForbiddenInstallFolder("/usr/../etc", home));
  test::TempFolder temp;
  EXPECT_TRUE(IsForbiddenInstallFolder(temp.path().string() + "/.", temp.path().string()));
  EXPECT_FALSE(IsForbiddenInstallFolder(temp.path().string(), home));
  EXPECT_TRUE(IsForbiddenInstallFolder("", home));
  EXPECT_FALSE(IsForbiddenInstallFolder("/opt/game", home));
}

// A section runs from its header to the next header or the end of the text, so the blank line and
// "c=3" go with [Game]. The name is compared without regard to case or to blanks around it, and an
// unknown name leaves the text as it was.
TEST(IniSection, RemovesOnlyThatSection) {
  std::string text = "[Other]\na=1\n[Game]\nb=2\n\nc=3\n[Last]\nd=4\n";
  EXPECT_EQ(WithoutIniSection(text, "Game"), "[Other]\na=1\n[Last]\nd=4\n");
  EXPECT_EQ(WithoutIniSection(text, "game"), "[Other]\na=1\n[Last]\nd=4\n");
  EXPECT_EQ(WithoutIniSection(" [ Game ] \nb=2\n", "Game"), "");
  EXPECT_EQ(WithoutIniSection(text, "Last"), "[Other]\na=1\n[Game]\nb=2\n\nc=3\n");
  EXPECT_EQ(WithoutIniSection(text, "None"), text);
}

}  // namespace
}  // namespace sorvin
