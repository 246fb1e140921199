/*
 * Loads small env files from byte strings and reads their values back by key. Each line gives a
 * key and a value, and the entries form one shared list in file order that lookups search by exact
 * key. That list lasts until FreeEnvFile, so it is emptied around every test and between the
 * table's cases. GetEnvString copies a value or the default into the caller's buffer, and
 * GetEnvInt reads the value as a number.
 */
#include "host/env_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>
#include <string>

namespace sorvin {
namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class EnvFileTest : public ::testing::Test {
 protected:
  void SetUp() override { FreeEnvFile(); }
  void TearDown() override { FreeEnvFile(); }

  // The value a lookup gives, nullopt when the default answered.
  static std::optional<std::string> Lookup(const std::string& key) {
    // The buffer has room for the longest value in the tests, 508 bytes with its terminator. A
    // real value of "<default>" would be taken for a missing key, so no case may use one.
    char buf[600];
    GetEnvString(key, buf, sizeof buf, "<default>");
    if (std::string(buf) == "<default>") return std::nullopt;
    return std::string(buf);
  }
};

TEST_F(EnvFileTest, GrammarTable) {
  // "K1 " plus 508 bytes makes 511, which fills one line read exactly. What follows is then read
  // as a line of its own.
  const std::string v508(508, 'v');
  struct Case {
    const char* what;
    std::string file;
    std::string key;
    std::optional<std::string> value;
  } cases[] = {
      {"bar becomes space, later words dropped", "KEY  one|two  three four\n", "KEY", "one two"},
      {"key alone makes no entry", "ONLY\nX 1\n", "ONLY", std::nullopt},
      {"first of two wins", "K first\nK second\n", "K", "first"},
      {"keys are case-sensitive", "key 1\n", "KEY", std::nullopt},
      {"blank before [EOF] is a skipped line", " [EOF]\nA 1\n", "A", "1"},
      {"[EOF] with more bytes ends", "[EOF]x\nA 1\n", "A", std::nullopt},
      {"[EOF] without line end ends", "B 2\n[EOF]", "B", "2"},
      {"401st line is never read", Repeat("//c\n", 400) + "A 1\n", "A", std::nullopt},
      {"400th line is read", Repeat("\n", 399) + "A 1\n", "A", "1"},
      {"double slash skipped", "//A 1\n", "//A", std::nullopt},
      {"single slash skipped", "/A 1\n", "/A", std::nullopt},
      {"number sign makes an entry", "#A 1\n", "#A", "1"},
      {"semicolon makes an entry", ";x 2\n", ";x", "2"},
      {"tab and control bytes separate", "T\t\x01v\x02w\n", "T", "v"},
      {"trail byte 7C kept next to a real bar", "P \x83\x7C|\x83\x7C\n", "P", "\x83\x7C \x83\x7C"},
      {"SJIS in keys", "\x95\x5C a\n", "\x95\x5C", "a"},
      {"value 99 bytes after the key", std::string("K").append(99, ' ') + "v\n", "K", "v"},
      {"value 100 bytes after the key", std::string("K").append(100, ' ') + "v\n", "K", std::nullopt},
      {"long line goes on as the next line", "K1 " + v508 + "K2 second\n", "K2", "second"},
      {"long line's first part", "K1 " + v508 + "K2 second\n", "K1", v508},
      {"CRLF", "A 1\r\nB 2\r\n", "B", "2"},
      {"CRLF costs no extra read", "//" + std::string(508, 'c') + "\r\n" + Repeat("//\r\n", 398) + "A 1\r\n",
       "A", "1"},
      {"0x1A ends the file",
       "A 1\n\x1A"
       "B 2\n",
       "B", std::nullopt},
      {"empty file", "", "A", std::nullopt},
  };
  for (const auto& c : cases) {
    FreeEnvFile();
    // Loading reports 0 for all of these, even for an empty file or one that yields no entry.
    EXPECT_EQ(LoadEnvFromBytes(c.file), 0);
    EXPECT_EQ(Lookup(c.key), c.value) << c.what;
  }
}

TEST_F(EnvFileTest, LinesAtTheBufferEdgeStayInBounds) {
  // A key ending past byte 412 and a value ending on a lone lead byte: run under ASan.
  std::string key(505, 'k');
  // The middle line is exactly 511 bytes of key without a value, so it makes no entry. In the last
  // line the bar still becomes a space, and the lone lead byte after it is kept without reading a
  // trail byte past the end.
  LoadEnvFromBytes(key + " v\x83\n" + std::string(511, 'x') + "\nL a|\x83\n");
  EXPECT_EQ(Lookup(key), "v\x83");
  EXPECT_EQ(Lookup(std::string(511, 'x')), std::nullopt);
  EXPECT_EQ(Lookup("L"), "a \x83");
}

TEST_F(EnvFileTest, EntriesKeepFileOrder) {
  // A repeated key stays in the list as a second entry, although a lookup by key stops at the
  // first.
  LoadEnvFromBytes("B 2\nA 1\nB 3\n");
  std::string order;
  for (const TEnvEntry* e = EnvEntries(); e; e = e->next) order += e->key + "=" + e->value + ";";
  EXPECT_EQ(order, "B=2;A=1;B=3;");
}

TEST_F(EnvFileTest, GetEnvIntReadsLikeAtoiWithoutOverflow) {
  // Reading stops at the first byte that is not a digit, so "0x20" gives 0 and "12ab" gives 12.
  // The default of 42 is for a missing key only: "abc" is present and gives 0. Numbers out of
  // range stop at the int32_t limits.
  LoadEnvFromBytes("HEX 0x20\nNEG -5\nMIX 12ab\nWORD abc\nBIG 99999999999\nSMALL -99999999999\nPLUS +7\n");
  struct Case {
    const char* key;
    int32_t expected;
  } cases[] = {{"HEX", 0},         {"NEG", -5},          {"MIX", 12}, {"WORD", 0},
               {"BIG", INT32_MAX}, {"SMALL", INT32_MIN}, {"PLUS", 7}, {"MISSING", 42}};
  for (const auto& c : cases) EXPECT_EQ(GetEnvInt(c.key, 42), c.expected) << c.key;
}

TEST_F(EnvFileTest, GetEnvStringCutsAtTheBufferSize) {
  // A buffer of 128 holds 127 bytes and the terminator. The second value is 126 bytes plus a
  // two-byte character, and keeping just its lead byte would leave half a character, so the copy
  // ends at 126.
  LoadEnvFromBytes("LONG " + std::string(200, 'x') + "\nJP " + std::string(126, 'x') + "\x83\x41\n");
  char buf[128];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(GetEnvString("LONG", buf, sizeof buf, ""), buf);
  EXPECT_EQ(std::string(buf), std::string(127, 'x'));
  GetEnvString("JP", buf, sizeof buf, "");
  EXPECT_EQ(std::string(buf), std::string(126, 'x'));  // "ア" would not fit whole

  char tiny[4] = {'#', '#', '#', '#'};
  GetEnvString("LONG", tiny, 0, "d");
  EXPECT_EQ(tiny[0], '#');  // size 0 writes nothing
  // Size 1 leaves room for the terminator alone.
  GetEnvString("LONG", tiny, 1, "d");
  EXPECT_EQ(tiny[0], '\0');
  // The default is cut by the same rule as a value: three characters and the terminator.
  GetEnvString("MISSING", tiny, sizeof tiny, "default");
  EXPECT_STREQ(tiny, "def");
}

}  // namespace
}  // namespace sorvin
