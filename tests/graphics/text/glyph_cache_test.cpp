/*
 * Checks the glyph cache's file image: a header with face, size, one width byte and one offset
 * word per character code, then the glyph rows. Glyphs are stored, serialized and parsed back, and
 * the fields are read at literal offsets so that a shifted layout fails. Parsing is all or
 * nothing: an image that disagrees with itself or with the requested face and size yields no
 * cache.
 */
#include "graphics/text/glyph_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/text_encoding.h"

namespace sorvin {
namespace {

// Copying through memcpy works at any offset, where a cast pointer would need alignment. The
// caller must leave four bytes after at.
uint32_t Le32(const std::string& s, size_t at) {
  uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}
void PutLe32(std::string& s, size_t at, uint32_t v) { std::memcpy(s.data() + at, &v, 4); }

// Rows of a glyph of width w: byte (r, k) = r * 16 + k + seed.
std::vector<uint8_t> Rows(int32_t w, int32_t rows, int seed) {
  std::vector<uint8_t> v(static_cast<size_t>(w * rows));
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < w; ++k) v[r * w + k] = static_cast<uint8_t>(r * 16 + k + seed);
  return v;
}

// Glyph rows number a quarter of the cache height, here 80 / 4 = 20, so the two glyphs take 20 *
// 20 = 400 and 9 * 20 = 180 bytes.
TEST(GlyphCacheFile, RoundTripWithEveryFieldInPlace) {
  const std::string face = Jp("ＭＳ ゴシック");
  TGlyphCache cache(face, 40, 80);
  const uint32_t a = 0xA082;  // "あ": second byte << 8 | first
  auto ra = Rows(20, 20, 1), rb = Rows(9, 20, 7);
  ASSERT_TRUE(cache.Store(a, 20, ra.data(), 20));
  ASSERT_TRUE(cache.Store('A', 9, rb.data(), 9));
  EXPECT_TRUE(cache.changed());
  const std::string file = cache.Serialize();
  ASSERT_EQ(file.size(), kGlyphCacheHeaderBytes + 4 + 20 * 20 + 9 * 20);
  EXPECT_EQ(file.substr(0, face.size() + 1), face + '\0');
  EXPECT_EQ(Le32(file, 260), 40u);
  EXPECT_EQ(Le32(file, 264), 80u);
  EXPECT_EQ(static_cast<uint8_t>(file[268 + a]), 20);
  EXPECT_EQ(static_cast<uint8_t>(file[268 + 'A']), 9);
  // Glyph data starts at 4, which leaves offset 0 to mean that a character is absent, as for B.
  // The first glyph sits at 4, the second at 404, and the used count ends at 584.
  EXPECT_EQ(Le32(file, 65804 + 4 * a), 4u);
  EXPECT_EQ(Le32(file, 65804 + 4 * 'A'), 4u + 400);
  EXPECT_EQ(Le32(file, 65804 + 4 * 'B'), 0u);
  EXPECT_EQ(Le32(file, 327948), kGlyphCacheGrowth);
  EXPECT_EQ(Le32(file, 327952), 4u + 400 + 180);
  EXPECT_EQ(static_cast<uint8_t>(file[327960 + 4]), ra[0]);

  auto back = TGlyphCache::Parse(file, face, 40, 80);
  ASSERT_TRUE(back.has_value());
  EXPECT_FALSE(back->changed());
  EXPECT_EQ(back->CachedWidth(a), 20);
  EXPECT_EQ(back->CachedWidth('B'), 0);
  std::vector<uint8_t> out(20 * 20);
  ASSERT_TRUE(back->Fetch(a, out.data(), 20));
  EXPECT_EQ(out, ra);
  out.assign(9 * 20, 0);
  ASSERT_TRUE(back->Fetch('A', out.data(), 9));
  EXPECT_EQ(out, rb);
  // The comparison stops just before the capacity word, so a parsed cache is not required to have
  // the same capacity as the one that wrote the file.
  EXPECT_EQ(back->Serialize().substr(0, 327948), file.substr(0, 327948));
}

TEST(GlyphCacheFile, DamagedOrForeignFilesAreRefusedWhole) {
  const std::string face = "Face";
  TGlyphCache cache(face, 40, 80);
  auto rows = Rows(20, 20, 3);
  cache.Store(0xA082, 20, rows.data(), 20);
  // This image holds one glyph of 400 bytes at offset 4, so used is 404. An offset of 400 would
  // then end at 800, and a width of 21 would need 420 bytes; both run past used.
  const std::string good = cache.Serialize();
  // The undamaged image has to parse, or the refusals below would prove nothing.
  ASSERT_TRUE(TGlyphCache::Parse(good, face, 40, 80));
  using Damage = std::function<void(std::string&)>;
  const struct {
    const char* what;
    Damage damage;
  } cases[] = {
      {"empty", [](std::string& s) { s.clear(); }},
      {"short header", [](std::string& s) { s.resize(1000); }},
      {"truncated after the header", [](std::string& s) { s.resize(kGlyphCacheHeaderBytes); }},
      {"truncated data", [](std::string& s) { s.pop_back(); }},
      {"trailing bytes", [](std::string& s) { s.push_back('x'); }},
      {"other face", [](std::string& s) { s[0] = 'G'; }},
      {"face without terminator", [](std::string& s) { std::memset(s.data(), 'F', 260); }},
      {"other W", [](std::string& s) { PutLe32(s, 260, 44); }},
      {"other H", [](std::string& s) { PutLe32(s, 264, 84); }},
      {"used too large", [](std::string& s) { PutLe32(s, 327952, 0xFFFFFFF0); }},
      {"used below 4", [](std::string& s) { PutLe32(s, 327952, 2); }},
      {"offset past used", [](std::string& s) { PutLe32(s, 65804 + 4 * 0xA082, 400); }},
      {"offset into the unused bytes", [](std::string& s) { PutLe32(s, 65804 + 4 * 'Z', 1); }},
      {"width past used", [](std::string& s) { s[268 + 0xA082] = 21; }},
      {"offset without width", [](std::string& s) { s[268 + 0xA082] = 0; }},
  };
  for (const auto& c : cases) {
    std::string file = good;
    c.damage(file);
    EXPECT_FALSE(TGlyphCache::Parse(file, face, 40, 80)) << c.what;
  }
}

// One glyph takes 255 * 3000 = 765,000 bytes, so capacity has to grow by several steps in a single
// store and still end on a multiple of the step. Widths are kept in one byte, so 256 is refused
// and the character stays absent.
TEST(GlyphCacheFile, GrowsUntilABigGlyphFitsAndRefusesWidthsAboveAByte) {
  TGlyphCache cache("F", 4 * 255, 4 * 3000);  // 255 x 3000 bytes: more than one growth step
  auto rows = Rows(255, 3000, 0);
  ASSERT_TRUE(cache.Store(0x9F88, 255, rows.data(), 255));
  EXPECT_GE(cache.capacity(), cache.used());
  EXPECT_EQ(cache.capacity() % kGlyphCacheGrowth, 0u);
  std::vector<uint8_t> wide(256 * 3000);
  EXPECT_FALSE(cache.Store('A', 256, wide.data(), 256));
  EXPECT_EQ(cache.CachedWidth('A'), 0);
}

TEST(GlyphCacheFile, NameFromFaceWidthAndHeight) {
  EXPECT_EQ(Cp932ToUtf8Lossy(GlyphCacheFileName(Jp("ＭＳ ゴシック"), 40, 80, false)),
            "savedata\\fc_ＭＳ ゴシック_040x080.fcd");
  EXPECT_EQ(GlyphCacheFileName("A", 8, 1000, true), "savedata\\fca_A_008x1000.fcd");
  // "ソ" ends in the byte of "\" and is still a face character.
  EXPECT_FALSE(GlyphCacheFileName(Jp("ソ"), 40, 80, false).empty());
  // A face that could change the path gives an empty name: separators, a colon, two dots in a row,
  // control characters, or nothing at all.
  for (const char* bad : {"", "..\\..\\x", "a/b", "a\\b", "c:x", "a..b", "tab\there"}) {
    EXPECT_EQ(GlyphCacheFileName(bad, 40, 80, false), "") << bad;
  }
}

}  // namespace
}  // namespace sorvin
