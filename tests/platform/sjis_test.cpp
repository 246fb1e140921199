#include "platform/sjis.h"

#include <gtest/gtest.h>

namespace sorvin {
namespace {

// "ア" 83 41, "ソ" 83 5C, "表" 95 5C, "ポ" 83 7C: trail bytes that look like 'A', '\' and '|'.
const std::string kA = "\x83\x41", kSo = "\x83\x5C", kHyo = "\x95\x5C", kPo = "\x83\x7C";

TEST(Sjis, TrailBytesAreNotSeparators) {
  EXPECT_EQ(sjis::FindChar(kSo + "x", '\\'), sjis::npos);
  EXPECT_EQ(sjis::FindLastChar("a\\" + kHyo, '\\'), 1u);
  EXPECT_EQ(sjis::FindLastChar(kSo + "\\b", '\\'), 2u);
  EXPECT_EQ(sjis::FindChar(kPo + "|", '|'), 2u);
  EXPECT_EQ(sjis::ReplaceChar(kPo + "|", '|', ' '), kPo + " ");
}

TEST(Sjis, CaseFoldLeavesDoubleByteCharacters) {
  EXPECT_EQ(sjis::ToLower("AB" + kA), "ab" + kA);
  EXPECT_EQ(sjis::CompareIgnoreCase("DATA" + kA, "data" + kA), 0);
  EXPECT_NE(sjis::CompareIgnoreCase(kA, "\x83\x61"), 0);  // 'A' trail byte is not folded
  EXPECT_EQ(sjis::ToUpper("ab\x83\x61"), "AB\x83\x61");   // nor is the 'a' of "ャ"
  EXPECT_LT(sjis::CompareIgnoreCase("abc", "ABD"), 0);
  EXPECT_GT(sjis::CompareIgnoreCase("ab" + kA, "AB"), 0);
}

TEST(Sjis, CutNeverSplitsACharacter) {
  std::string s = "ab" + kHyo;
  EXPECT_EQ(sjis::CutLength(s, 3), 2u);
  EXPECT_EQ(sjis::CutLength(s, 4), 4u);
  EXPECT_EQ(sjis::Cut(s, 100), s);
}

TEST(Sjis, FindStartsOnCharacterBoundaries) {
  // "\x5C\x83" inside "ソア" must not match a search for "\x5C\x83".
  EXPECT_EQ(sjis::Find(kSo + kA, "\x5C\x83"), sjis::npos);
  EXPECT_EQ(sjis::Find("x" + kSo, kSo), 1u);
  EXPECT_EQ(sjis::CharIndexAt(kA, 0), 0x4183u);
}

}  // namespace
}  // namespace sorvin
