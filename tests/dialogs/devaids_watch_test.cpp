// The variable watch: the text for a list of names, and the throttled refresh into the status
// strip, which only development mode has.
#include <gtest/gtest.h>

#include "dialogs/devaids/variable_watch.h"
#include "host/crc32.h"
#include "platform/clock.h"
#include "platform/status_strip.h"
#include "platform/text_encoding.h"
#include "tests/dialogs/devaids_fixture.h"
#include "tests/support/case_names.h"
#include "vm/values/var_table.h"

namespace sorvin::test {
namespace {

// Eternal and global variables of every type, freed again at the end.
class WatchedVariables {
 public:
  WatchedVariables() {
    InitVarTable(EternalVariables());
    InitVarTable(GlobalVariables());
    // This must stay the first global added: the refresh tests change @count through items[0].
    Int("@count@GLOBAL", -12);
    Int("#seen@GLOBAL", 3);
    Int("@hp@BATTLE", 250);
    TValue& f = Add(GlobalVariables(), "@rate@GLOBAL", kTypeFloat);
    // A float is stored as its bit pattern, so 1.5 goes through BitsFromFloat.
    f.bits = BitsFromFloat(1.5f);
    TValue& s = Add(GlobalVariables(), "@who@GLOBAL", kTypeString);
    s.str = NewRefString(Jp("花子"));
    TValue& a = Add(GlobalVariables(), "@list@GLOBAL", kTypeIntArray);
    a.arr = NewRefArray(1, 1, 4);
  }
  ~WatchedVariables() {
    FreeVarTable(EternalVariables());
    FreeVarTable(GlobalVariables());
  }

 private:
  // The table is keyed by the CRC of the full name, group included, so "@hp@BATTLE" and
  // "@hp@GLOBAL" are different variables. The leading # sets only the scope; the caller has to
  // pass the matching table. The returned reference points into the table, so finish with it
  // before the next append.
  static TValue& Add(TVarTable& t, const char* name, int32_t type) {
    TValue& v = t.items[AppendVariable(t, Crc32String(name), name[0] == '#' ? kScopeEternal : kScopeGlobal)];
    v.type = static_cast<int16_t>(type);
    return v;
  }
  void Int(const char* name, int32_t value) {
    Add(name[0] == '#' ? EternalVariables() : GlobalVariables(), name, kTypeInt).i = value;
  }
};

// The names are a blank-separated list, and the expected text includes the blank that follows each
// value.
struct WatchCase {
  const char* what;
  const char* names;
  const char* text;  // UTF-8
};

class WatchText : public ::testing::TestWithParam<WatchCase> {
 protected:
  WatchedVariables vars_;
};

// The list goes in as CP932 and the result comes back as UTF-8, so the table can stay readable.
TEST_P(WatchText, ValuesInListOrderEachWithABlank) {
  EXPECT_EQ(Cp932ToUtf8Lossy(FormatVariableWatch(Jp(GetParam().names))), GetParam().text);
}

const WatchCase kWatchCases[] = {
    {"an int", "@count", "-12 "},
    {"a float as %e", "@rate", "1.500000e+00 "},
    {"a string in quotes", "@who", "\"花子\" "},
    {"an array", "@list", "??? "},
    {"a missing variable between two", "@count @nothing #seen", "-12 ??? 3 "},
    {"an eternal name gets @GLOBAL too", "#seen", "3 "},
    {"a name with its own group is kept", "@hp@BATTLE @hp", "250 ??? "},
    {"thread and local names are skipped", "%t _l count @count", "-12 "},
    {"double blanks make empty names, skipped", "@count  @count", "-12 -12 "},
    {"an empty list", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Table, WatchText, ::testing::ValuesIn(kWatchCases), NameFromWhat{});

TEST(WatchTextLimit, CutAt511BytesOnACharacterBoundary) {
  WatchedVariables vars;
  TValue& s =
      GlobalVariables().items[AppendVariable(GlobalVariables(), Crc32String("@long@GLOBAL"), kScopeGlobal)];
  s.type = kTypeString;
  // After the quote and "a", the two-byte characters put a lead byte at offset 510.
  std::string text = "a";
  // These 600 bytes run well past the limit, so the cut falls inside the string.
  for (int k = 0; k < 300; ++k) text += "\x82\xA0";
  s.str = NewRefString(text);
  std::string out = FormatVariableWatch("@long");
  // The quote, the "a" and 254 two-byte characters make 510 bytes. One more character would need
  // 512, so byte 511 stays unused.
  EXPECT_EQ(out.size(), 510u);
  EXPECT_EQ(out.substr(0, 4), "\"a\x82\xA0");
}

class WatchRefresh : public DevAidsTest {
 protected:
  void SetUp() override {
    DevAidsTest::SetUp();
    previous_clock_ = SetClock(&clock_);
  }
  // The clock is put back before the fixture goes, since clock_ is a member and the global pointer
  // would otherwise outlive it.
  void TearDown() override {
    SetClock(previous_clock_);
    DevAidsTest::TearDown();
  }
  FakeClock clock_{5000};
  Clock* previous_clock_ = nullptr;
  WatchedVariables vars_;
};

// The first refresh happens at 5000. At 5009 the distance is 9 and the old text stays; at 5010 it
// is 10 and the new value appears.
TEST_F(WatchRefresh, AtMostEveryTenMilliseconds) {
  CreateStatusStrip();
  const std::string hint = GetStatusStripText();
  ASSERT_FALSE(hint.empty());
  InstallDeveloperAids({"", "@count"});
  UpdateVariableWatch();
  EXPECT_EQ(GetStatusStripText(), "-12 ");
  GlobalVariables().items[0].i = 7;
  clock_.Advance(9);
  UpdateVariableWatch();
  EXPECT_EQ(GetStatusStripText(), "-12 ") << "9 ms later";
  clock_.Advance(1);
  UpdateVariableWatch();
  EXPECT_EQ(GetStatusStripText(), "7 ");
  GlobalVariables().items[0].i = 8;
  // The clock now reads 4990, which is 20 away from the last refresh at 5010. Were the difference
  // taken with its sign, the strip would stay stuck until the clock caught up.
  clock_.Set(5010 - 20);  // a clock read earlier counts by its distance too
  UpdateVariableWatch();
  EXPECT_EQ(GetStatusStripText(), "8 ");
}

TEST_F(WatchRefresh, AnEmptyListKeepsTheHint) {
  CreateStatusStrip();
  const std::string hint = GetStatusStripText();
  InstallDeveloperAids({"", ""});
  UpdateVariableWatch();
  EXPECT_EQ(GetStatusStripText(), hint);
  // Nine bytes are three kana in UTF-8.
  EXPECT_EQ(Cp932ToUtf8Lossy(hint).substr(0, 9), "ヘルプ");
}

TEST_F(WatchRefresh, ProductModeHasNoStripAndShowsNothing) {
  // The mode has to be set before CreateStatusStrip, which makes no strip in product mode. Reading
  // the text without a strip gives an empty string.
  SetRunMode(2);
  CreateStatusStrip();
  InstallDeveloperAids({"", "@count"});
  UpdateVariableWatch();
  EXPECT_FALSE(HasStatusStrip());
  EXPECT_EQ(GetStatusStripText(), "");
}

}  // namespace
}  // namespace sorvin::test
