// The compiler's and the editor's argument vectors: names with blanks, quotes and shell
// characters stay one argument each, and nothing put into a word is searched again.
#include <gtest/gtest.h>

#include "dialogs/devaids/command_words.h"
#include "dialogs/devaids/editor_launch.h"
#include "dialogs/devaids/script_compiler.h"
#include "platform/text_encoding.h"
#include "tests/support/case_names.h"
#include "tests/support/temp_folder.h"

namespace sorvin::test {
namespace {

using Words = std::vector<std::string>;

// A command template with the file and line to fill in, and the exact words that must result.
struct EditorCase {
  const char* what;
  const char* command_template;  // UTF-8
  const char* source;
  int32_t line;
  Words argv;
};

class EditorArgv : public ::testing::TestWithParam<EditorCase> {};

TEST_P(EditorArgv, TemplateWordsGetTheFileAndLine) {
  const EditorCase& c = GetParam();
  EXPECT_EQ(BuildEditorArgv(Jp(c.command_template), c.source, c.line), c.argv);
}

// The expected words are those of a template split first and filled in afterwards, which is why
// blanks and quotes in a path neither split nor group anything. In "%fn%:%line%" with "/g/a b.txt"
// and 33, both values land in one word, "/g/a b.txt:33". Only the first of each placeholder in the
// whole template is replaced, not the first in each word, and text that came from the path is not
// searched for the other one.
const EditorCase kEditorCases[] = {
    {"sakura type with a switch word",
     "sakura.exe -Y=%line% %fn%",
     "/g/START.txt",
     40,
     {"sakura.exe", "-Y=40", "/g/START.txt"}},
    {"no file placeholder still gets the line", "vi +%line%", "", 7, {"vi", "+7"}},
    {"no placeholder at all", "mousepad --new", "/g/a.txt", 3, {"mousepad", "--new"}},
    {"a path with blanks stays one word",
     "gedit +%line% %fn%",
     "/my games/scen ario/A.txt",
     1,
     {"gedit", "+1", "/my games/scen ario/A.txt"}},
    {"quotes and shell characters in the path are data",
     "ed %fn%",
     "/g/a\"b'; rm -rf ~ $(x) |y.txt",
     2,
     {"ed", "/g/a\"b'; rm -rf ~ $(x) |y.txt"}},
    {"a quoted placeholder with blanks around it",
     "\"/opt/my editor/ed\"  --line %line%  \"%fn%\"",
     "/g/a b.txt",
     12,
     {"/opt/my editor/ed", "--line", "12", "/g/a b.txt"}},
    {"only the first of each placeholder",
     "ed %fn% %fn% %line% %line%",
     "/g/a.txt",
     5,
     {"ed", "/g/a.txt", "%fn%", "5", "%line%"}},
    {"a placeholder inside a path is not looked at again",
     "ed %fn% -l %line%",
     "/g/%line%/a.txt",
     9,
     {"ed", "/g/%line%/a.txt", "-l", "9"}},
    {"both placeholders in one word",
     "code --goto %fn%:%line%",
     "/g/a b.txt",
     33,
     {"code", "--goto", "/g/a b.txt:33"}},
    {"empty quotes make an empty word", "ed \"\" %fn%", "/a", 1, {"ed", "", "/a"}},
    {"a Japanese program name comes back as UTF-8", "エディタ %fn%", "/a.txt", 1, {"エディタ", "/a.txt"}},
    {"an empty template has no words", "", "/a", 1, {}},
};
INSTANTIATE_TEST_SUITE_P(Table, EditorArgv, ::testing::ValuesIn(kEditorCases), NameFromWhat{});

TEST(CommandWords, BlanksSeparateAndQuotesGroup) {
  EXPECT_EQ(SplitCommandWords("  a\tb  c "), (Words{"a", "b", "c"}));
  // A quote in the middle of a word switches grouping on or off without ending the word, and the
  // quotes themselves are dropped.
  EXPECT_EQ(SplitCommandWords("a\" b \"c d"), (Words{"a b c", "d"}));
  EXPECT_EQ(SplitCommandWords("\"unclosed quote runs to the end"), (Words{"unclosed quote runs to the end"}));
  // Blanks alone make no word, unlike a pair of empty quotes, which makes an empty one.
  EXPECT_TRUE(SplitCommandWords(" \t ").empty());
}

// No quoting is added around the source: each element is already one argument, so the blanks,
// quotes and "$(id)" must come through unchanged. The working folder is the program's own folder.
TEST(CompilerArgv, TheSourceIsOneArgumentJoinedToItsSwitch) {
  const std::string source = "/home/me/my \"game\" folder/scen ario;$(id).sns";
  ChildCommand c = BuildCompilerCommand("/home/me/my \"game\" folder/SorvinCompile.exe", source);
  EXPECT_EQ(c.argv, (Words{"/home/me/my \"game\" folder/SorvinCompile.exe", "/f", "/t", "/d", "/txt",
                           "/s" + source}));
  EXPECT_EQ(c.working_folder, "/home/me/my \"game\" folder");
}

TEST(CompilerArgv, TheProgramIsTheExeFirstThenTheLinuxName) {
  TempFolder dir;
  EXPECT_EQ(FindScriptCompiler(dir.Path("")), "");
  std::string linux_name = dir.Write("sorvincompile", "");
  // Only the lower-case file exists at this point, so the Linux name has to match without regard
  // to case.
  EXPECT_EQ(FindScriptCompiler(dir.path().string()), linux_name) << "found ignoring case";
  std::string exe = dir.Write("SorvinCompile.exe", "");
  // With both programs present, the exe wins.
  EXPECT_EQ(FindScriptCompiler(dir.path().string()), exe);
  std::filesystem::create_directory(dir.path() / "sub");
  // Moving the exe one level down also shows that subfolders are not searched.
  std::filesystem::rename(exe, dir.path() / "sub" / "SorvinCompile.exe");
  std::filesystem::remove(linux_name);
  // The name now matches but belongs to a folder, so the lookup must check the file type as well
  // as the name.
  std::filesystem::create_directory(dir.path() / "SorvinCompile");
  EXPECT_EQ(FindScriptCompiler(dir.path().string()), "") << "a folder is no program";
}

// Both slashes separate folders and only the last extension goes, so "A.B.SNO" keeps "A.B". The
// final case needs a scan that knows two-byte characters: a plain byte search would take 0x5C for
// a backslash and leave an empty name.
TEST(ScriptNames, FolderAndExtensionAreDropped) {
  EXPECT_EQ(ScriptBaseName("START.SNO"), "START");
  EXPECT_EQ(ScriptBaseName("START"), "START");
  EXPECT_EQ(ScriptBaseName("data\\sub/START.SNO"), "START");
  EXPECT_EQ(ScriptBaseName("A.B.SNO"), "A.B");
  // The trail byte 0x5C of this character is no folder separator.
  EXPECT_EQ(ScriptBaseName("\x95\x5C.SNO"), "\x95\x5C");
}

}  // namespace
}  // namespace sorvin::test
