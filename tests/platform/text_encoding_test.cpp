/*
 * Checks conversion between UTF-8 and CP932 both ways, with cases chosen for trail bytes that
 * equal ASCII characters such as the backslash. The strict functions return nullopt for text that
 * does not convert, while the lossy one puts U+FFFD in its place. Jp turns a UTF-8 literal into
 * CP932 text.
 */
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

namespace sorvin {
namespace {

TEST(TextEncoding, RoundTripsCharactersWithDangerousTrailBytes) {
  struct Case {
    const char* utf8;
    const char* cp932;
  } cases[] = {
      {"ア", "\x83\x41"},
      {"ソ", "\x83\x5C"},
      {"表", "\x95\x5C"},
      {"ポ", "\x83\x7C"},
      {"C:\\ゲーム\\a~b", "C:\\\x83\x51\x81\x5B\x83\x80\\a~b"},
      {"ｱ", "\xB1"},  // half-width katakana is one byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp932(c.utf8), std::optional<std::string>(c.cp932)) << c.utf8;
    EXPECT_EQ(Cp932ToUtf8(c.cp932), std::optional<std::string>(c.utf8)) << c.utf8;
  }
}

TEST(TextEncoding, BackslashStaysABackslash) {
  EXPECT_EQ(Cp932ToUtf8("\\"), std::optional<std::string>("\\"));
  EXPECT_EQ(Utf8ToCp932("\\"), std::optional<std::string>("\\"));
}

TEST(TextEncoding, RejectsWhatDoesNotConvert) {
  EXPECT_EQ(Cp932ToUtf8("ab\x83"), std::nullopt);            // lead byte without a trail byte
  EXPECT_EQ(Utf8ToCp932("\xF0\x9F\x98\x80"), std::nullopt);  // no CP932 form
  EXPECT_EQ(Cp932ToUtf8Lossy("a\x83"), "a\xEF\xBF\xBD");
  EXPECT_EQ(Cp932ToUtf8Lossy("\x83\x41"
                             "b"),
            "アb");
}

TEST(TextEncoding, JpGivesTheSameCp932TextEveryTime) {
  const char* literal = "メモリ";
  const char* first = Jp(literal);
  EXPECT_STREQ(first, "\x83\x81\x83\x82\x83\x8A");
  // This compares addresses, not text: a second call with the same literal has to return the same
  // buffer.
  EXPECT_EQ(Jp(literal), first);
}

}  // namespace
}  // namespace sorvin
