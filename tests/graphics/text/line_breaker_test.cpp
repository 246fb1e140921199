#include "graphics/text/line_breaker.h"

#include <gtest/gtest.h>

#include "graphics/text/kinsoku.h"
#include "host/env_file.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"

namespace sorvin::test {
namespace {

// One-byte characters 10 wide, two-byte 20, as the fake font draws them.
int32_t Width(uint32_t code) { return code < 0x100 ? 10 : 20; }

// Breaks the whole text into lines of a window `chars` full-width characters wide, without
// indents; lines joined with "/".
std::string Break(int32_t k, int32_t chars, std::string_view utf8) {
  const std::string text = Jp(std::string(utf8).c_str());
  TLineBreakRules rules{k, 10, false, 0, false, &KinsokuLists()};
  std::string out;
  std::string_view rest = text;
  for (int guard = 0; !rest.empty() && guard < 100; ++guard) {
    const TLineBreak cut = BreakLine(rest, 20 * chars, true, 0, rules, Width);
    if (!out.empty()) out += "/";
    out += Cp932ToUtf8Lossy(rest.substr(0, cut.bytes));
    rest.remove_prefix(cut.bytes);
  }
  return out;
}

struct KinsokuCase {
  int32_t k;
  int32_t chars;
  const char* text;
  const char* lines;
};

class Kinsoku : public ::testing::TestWithParam<KinsokuCase> {
 protected:
  void SetUp() override {
    FreeEnvFile();
    SetKinsokuListsForTesting(nullptr);
  }
};

TEST_P(Kinsoku, BreaksAsTheRuleSays) {
  const KinsokuCase& c = GetParam();
  EXPECT_EQ(Break(c.k, c.chars, c.text), c.lines) << "K=" << c.k << " " << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Kinsoku,
    ::testing::Values(
        // K = 0: a line never ends with an opener nor is followed by a forbidden line head.
        KinsokuCase{0, 3, "あいうえお", "あいう/えお"},
        KinsokuCase{0, 3, "あい「うえ", "あい/「うえ"},  // the opener moves down
        KinsokuCase{0, 3, "あいう。え", "あい/う。え"},  // the last character goes down with 。
        KinsokuCase{0, 3, "あ「い。え", "あ「い/。え"},  // the one before is an opener: nothing moves
        KinsokuCase{0, 3, "ABCDEFG", "ABCDEF/G"},        // one-byte characters are half as wide
        // "B" and the lead byte of "、" are the bytes 42 81 that the list holds across "。，".
        KinsokuCase{0, 3, "ABCDEFB、", "ABCDEF/B、"},
        // K = 1: the last column is kept for line heads; a full line gives up its last character.
        KinsokuCase{1, 3, "あいうえお", "あい/うえ/お"},
        KinsokuCase{1, 3, "あい。うえ", "あい。/うえ"},   // 。 may stand in the kept column
        KinsokuCase{1, 3, "あ「いうえ", "あ/「い/うえ"},  // after an opener both characters move
        KinsokuCase{1, 2, "「「あい", "「「/あ/い"},      // but a line at the indent keeps some
        // K = 2: break up to two characters early where the break is allowed.
        KinsokuCase{2, 5, "あいうえおかき", "あいう/えおか/き"},
        KinsokuCase{2, 5, "あいう。えお", "あいう。/えお"},
        KinsokuCase{2, 5, "あい「うえお", "あい「う/えお"}));

TEST(KinsokuLists, OnlyWholeTwoByteCharactersOfTheListCount) {
  FreeEnvFile();
  SetKinsokuListsForTesting(nullptr);
  const std::string head = KinsokuLists().head;
  // "、。" is 81 41 81 42: "A" (41) followed by 81 straddles it, and must not count.
  EXPECT_FALSE(IsLineHeadProhibited(std::string("A") + Jp("、")));
  EXPECT_FALSE(IsListedAt(head, std::string("\x41\x81", 2), 0));
  EXPECT_TRUE(IsLineHeadProhibited(Jp("、")));
  EXPECT_TRUE(IsLineEndProhibited(Jp("「")));
  EXPECT_FALSE(IsLineEndProhibited(Jp("」")));
  EXPECT_FALSE(IsLineHeadProhibited("\x81"));  // a lone lead byte is no character
  EXPECT_FALSE(IsLineHeadProhibited(""));
  // Every one-byte value is unlisted in both default lists.
  for (int b = 1; b < 256; ++b) {
    const std::string text{static_cast<char>(b), '\x81', '\x41'};
    if (sjis::IsLeadByte(static_cast<uint8_t>(b))) continue;
    EXPECT_FALSE(IsListedAt(head, text, 0)) << b;
    EXPECT_FALSE(IsListedAt(KinsokuLists().end, text, 0)) << b;
  }
}

TEST(LineBreaker, QuotesSetTheIndentThatFollowingLinesStartAt) {
  SetKinsokuListsForTesting(nullptr);
  const std::string text = Jp("あ「いう」え");
  TLineBreakRules rules{0, 10, true, 5, false, &KinsokuLists()};
  TLineBreak cut = BreakLine(text, 1000, true, 0, rules, Width);
  EXPECT_EQ(cut.bytes, text.size());
  EXPECT_EQ(cut.indent, 0);  // closed again
  cut = BreakLine(Jp("あ「いう"), 1000, true, 0, rules, Width);
  EXPECT_EQ(cut.indent, 5 + 40);  // INDENTOFFSET + the width up to and with the quote
  rules.space_indent = false;
  EXPECT_EQ(BreakLine(Jp("あ「いう"), 1000, true, 7, rules, Width).indent, 0);
  // Parentheses count only with the bracket flag.
  rules.space_indent = true;
  EXPECT_EQ(BreakLine(Jp("（あ"), 1000, true, 0, rules, Width).indent, 0);
  rules.bracket = true;
  EXPECT_EQ(BreakLine(Jp("（あ"), 1000, true, 0, rules, Width).indent, 5 + 20);
}

TEST(LineBreaker, NarrowOrEmptyWindowsStillMakeProgress) {
  SetKinsokuListsForTesting(nullptr);
  TLineBreakRules rules{0, 10, true, 0, false, &KinsokuLists()};
  const std::string text = Jp("あいう");
  for (int32_t avail : {5, 0, -100}) {
    EXPECT_EQ(BreakLine(text, avail, true, 0, rules, Width).bytes, 2u) << avail;
    EXPECT_EQ(BreakLine(text, avail, false, 0, rules, Width).bytes, 0u) << avail;
  }
  rules.kinsoku = 3;
  EXPECT_EQ(BreakLine(text, 5, true, 0, rules, Width).bytes, 2u);
}

}  // namespace
}  // namespace sorvin::test
