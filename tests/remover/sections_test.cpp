// The section reader of "install.env": comments, section ends, repeated headers, the "EOF" stop,
// long lines and a section left open.
#include <gtest/gtest.h>

#include "remover/install_sections.h"

namespace sorvin {
namespace {

using List = std::vector<std::string>;

// Each list defaults to empty, so a row names only the lists it expects to be filled, and the test
// still checks that the others stayed empty.
struct SectionCase {
  const char* name;
  std::string text;
  List delfiles = {}, delfiles_user = {}, ini = {}, reg = {};
};

class SectionsTable : public testing::TestWithParam<SectionCase> {};

TEST_P(SectionsTable, FillsTheLists) {
  const SectionCase& c = GetParam();
  TInstallSections s;
  std::string unclosed;
  // A false result means a section was left open, so its name is printed when the parse fails.
  ASSERT_TRUE(ParseInstallSections(c.text, s, &unclosed)) << unclosed;
  EXPECT_EQ(s.delfiles, c.delfiles);
  EXPECT_EQ(s.delfiles_user, c.delfiles_user);
  EXPECT_EQ(s.ini, c.ini);
  EXPECT_EQ(s.reg, c.reg);
}

// 4 + 700 + 4 characters make an entry of 708, which has to come back in one piece.
const std::string kLong = "sub\\" + std::string(700, 'a') + ".dat";

// In the prefix row "[delfiles] trailing" opens the section and "-note" closes it, so no entry can
// begin with "-". The repeated header empties the list before "c" is added. Each row's name
// becomes part of a test name, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectionsTable,
    testing::Values(
        SectionCase{"AllFour",
                    "TITLEBAR "
                    "Game\n[delfiles]\na.dat\n-\n[delfiles_user]\nsave\\*.sav\n-\n[ini]\nx\n-\n[reg]\ny\n-\n",
                    {"a.dat"},
                    {"save\\*.sav"},
                    {"x"},
                    {"y"}},
        SectionCase{
            "CommentsAndBlanksSkipped", "[delfiles]\n// note\n; note\n\n   \na.dat  \t\r\n-\n", {"a.dat"}},
        SectionCase{"LinesOutsideASectionIgnored", "a.dat\n[delfiles]\nb.dat\n-\nc.dat\n", {"b.dat"}},
        SectionCase{"RepeatedHeaderReplaces", "[delfiles]\na\nb\n-\n[delfiles]\nc\n-\n", {"c"}},
        SectionCase{"EofStopsReading", "[delfiles]\na\n-\nEOF\n[delfiles]\nb\n", {"a"}},
        SectionCase{"HeadersArePrefixTests", "[delfiles] trailing\na\n-note\n", {"a"}},
        SectionCase{"LongLinesKeptWhole", "[delfiles]\n" + kLong + "\n-\n", {kLong}},
        SectionCase{"LeadingBlanksKept", "[delfiles]\n x\n-\n", {" x"}},
        SectionCase{"NoFinalLineEnd", "[reg]\nk\n-", {}, {}, {}, {"k"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The end of the text and the "EOF" line both leave a section open. In the third row "-" has
// already closed delfiles, so ini is the one named.
TEST(Sections, AnOpenSectionIsNamed) {
  struct {
    std::string text, name;
  } cases[] = {
      {"[delfiles]\na\n", "delfiles"},
      {"[delfiles_user]\na\nEOF\n", "delfiles_user"},
      {"[delfiles]\n-\n[ini]\n", "ini"},
      {"[reg]", "reg"},
  };
  for (const auto& c : cases) {
    TInstallSections s;
    std::string unclosed;
    EXPECT_FALSE(ParseInstallSections(c.text, s, &unclosed)) << c.text;
    EXPECT_EQ(unclosed, c.name);
  }
}

}  // namespace
}  // namespace sorvin
