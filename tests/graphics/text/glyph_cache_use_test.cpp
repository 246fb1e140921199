// The active cache as text drawing fills and uses it, and its file under the save folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "graphics/blit/blitters.h"
#include "graphics/text/glyph_builder.h"
#include "platform/atomic_file.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "tests/graphics/page_fixture.h"
#include "tests/graphics/text/text_fixture.h"

namespace sorvin::test {
namespace {

// Gives each test a black page and a savedata folder, which has to exist because cache file names
// begin with that folder.
class GlyphCacheUse : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    std::filesystem::create_directories(folder_.path() / "savedata");
    page_ = FilledPage24(100, 40, Px{0, 0, 0});
    a_ = sjis::CharIndexAt(Jp("あ"), 0);
  }
  // The tests load size 20 and width 10. The name holds both times four, width first, hence
  // 040x080.
  std::string CachePath() const { return folder_.Path("savedata/fc_Fake_040x080.fcd"); }
  // The flag is taken from the cache loaded and the mode in force at this moment, so both must be
  // set before the call.
  TFontStyle Matched() {
    TFontStyle s = Style();
    s.match = GlyphCacheMatches(s, DrawingFactor());
    return s;
  }
  TPage* page_ = nullptr;
  uint32_t a_ = 0;
};

TEST_F(GlyphCacheUse, DrawnGlyphsAreStoredThenFetchedAndSurviveAFlush) {
  LoadGlyphCache("Fake", 20, 10);
  TFontStyle s = Matched();
  ASSERT_EQ(s.match, 1);
  DrawTextLine(s, page_, Jp("あ") + std::string("A"), nullptr, false);
  ASSERT_NE(ActiveGlyphCache(), nullptr);
  EXPECT_EQ(ActiveGlyphCache()->CachedWidth(a_), 20);
  EXPECT_EQ(ActiveGlyphCache()->CachedWidth('A'), 9);
  std::vector<uint8_t> first(page_->bits, page_->bits + page_->stride * page_->height);
  TPageRect all{0, 0, 100, 40};
  // The page is blackened between the two lines, so the pixels compared below can only come from
  // the second drawing.
  FillPageRect(page_, &all, 0);
  DrawTextLine(s, page_, Jp("あ") + std::string("A"), nullptr, false);
  EXPECT_EQ(fake_.log.draws[a_], 1);  // the second line came from the cache
  EXPECT_EQ(std::vector<uint8_t>(page_->bits, page_->bits + page_->stride * page_->height), first);

  // A flush writes the changed cache and also drops it, so it must be loaded again before use.
  FlushGlyphCache();
  EXPECT_EQ(ActiveGlyphCache(), nullptr);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(CachePath(), bytes));
  EXPECT_EQ(bytes.size(), kGlyphCacheHeaderBytes + 4 + 20 * 20 + 9 * 20);
  LoadGlyphCache("Fake", 20, 10);
  ASSERT_NE(ActiveGlyphCache(), nullptr);
  EXPECT_EQ(ActiveGlyphCache()->CachedWidth(a_), 20);
  // Reading glyphs from the file does not count as a change, so a later flush would have nothing
  // to write.
  EXPECT_FALSE(ActiveGlyphCache()->changed());
}

TEST_F(GlyphCacheUse, PlainModeNeverMatchesAndAKeptFlagStoresNothingAtFactorOne) {
  LoadGlyphCache("Fake", 20, 10);
  SetFontMode(0);
  TFontStyle plain = Matched();
  EXPECT_EQ(plain.match, 0);
  DrawTextLine(plain, page_, "A", nullptr, false);
  // An empty cache already counts 4 used bytes, so 4 means that nothing was stored.
  EXPECT_EQ(ActiveGlyphCache()->used(), 4u);

  SetFontMode(1);
  TFontStyle s = Matched();
  DrawTextLine(s, page_, "A", nullptr, false);  // stored at four times
  SetFontMode(0);
  EXPECT_EQ(s.match, 1);  // the flag is not recomputed on a mode change
  // A is in the cache but B is not. The flag is still 1, yet at factor 1 drawing B must leave the
  // used count as it is.
  const uint32_t used = ActiveGlyphCache()->used();
  TTextSize size = MeasureText(s, "AB", false);
  EXPECT_EQ(size.cx, 9 + 10);  // the cached width, then B at factor 1
  DrawTextLine(s, page_, "AB", nullptr, false);
  EXPECT_EQ(ActiveGlyphCache()->used(), used);
  EXPECT_EQ(ActiveGlyphCache()->CachedWidth('B'), 0);
}

TEST_F(GlyphCacheUse, DamagedFileStartsEmptyAndIsRebuiltAtFlush) {
  TGlyphCache good("Fake", 40, 80);
  std::vector<uint8_t> rows(20 * 20, 0);
  good.Store(a_, 20, rows.data(), 20);
  const std::string file = good.Serialize();
  // The cuts give an empty file, one that ends inside the header, one with the header alone, and
  // one short by a single byte.
  for (size_t cut : {size_t{0}, size_t{100}, kGlyphCacheHeaderBytes, file.size() - 1}) {
    ASSERT_TRUE(AtomicWriteFile(CachePath(), file.substr(0, cut), false));
    LoadGlyphCache("Fake", 20, 10);
    ASSERT_NE(ActiveGlyphCache(), nullptr) << cut;
    EXPECT_EQ(ActiveGlyphCache()->CachedWidth(a_), 0) << cut;
    TFontStyle s = Matched();
    // Drawing A marks the fresh cache as changed. Without it the flush would write nothing and the
    // damaged file would remain.
    DrawTextLine(s, page_, "A", nullptr, false);
    FlushGlyphCache();
    std::string back;
    ASSERT_TRUE(ReadWholeFile(CachePath(), back));
    auto parsed = TGlyphCache::Parse(back, "Fake", 40, 80);
    ASSERT_TRUE(parsed) << cut;
    EXPECT_EQ(parsed->CachedWidth('A'), 9);
  }
}

TEST_F(GlyphCacheUse, EmptyOrUnsafeFaceLeavesNoActiveCache) {
  for (const char* face : {"", "..\\..\\x", "a/b"}) {
    LoadGlyphCache(face, 20, 10);
    EXPECT_EQ(ActiveGlyphCache(), nullptr) << face;
  }
  // The fixture's savedata folder is there, but no file was put in it.
  EXPECT_EQ(folder_.ListFiles(), "");
}

// Loading a cache for which there is no file leaves it unchanged, so neither the load nor the
// flush creates one.
TEST_F(GlyphCacheUse, FlushWithoutChangesWritesNothing) {
  LoadGlyphCache("Fake", 20, 10);
  FlushGlyphCache();
  EXPECT_FALSE(std::filesystem::exists(CachePath()));
}

TEST_F(GlyphCacheUse, StartUpBuilderWritesTheFixedListOnce) {
  const std::string& list = GlyphCacheCharList();
  ASSERT_EQ(list.size(), 2u * 2222);
  size_t chars = 0;
  // Stepping by character length confirms that each entry is two bytes long, so the byte count is
  // exactly twice the character count.
  for (size_t i = 0; i < list.size(); i += sjis::CharLength(list, i), ++chars) {
    ASSERT_EQ(sjis::CharLength(list, i), 2u) << i;
  }
  EXPECT_EQ(chars, 2222u);
  EXPECT_EQ(list.substr(0, 2), Jp("　"));
  EXPECT_EQ(sjis::Find(list, Jp("ぢ")), sjis::npos);
  EXPECT_EQ(sjis::Find(list, Jp("ヵ")), sjis::npos);
  EXPECT_NE(sjis::Find(list, Jp("〝")), sjis::npos);
  EXPECT_NE(sjis::Find(list, Jp("亜")), sjis::npos);

  ASSERT_TRUE(BuildGlyphCacheFor("Fake", 20, 10));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(CachePath(), bytes));
  auto cache = TGlyphCache::Parse(bytes, "Fake", 40, 80);
  ASSERT_TRUE(cache);
  // Each two-byte character is 20 wide and 20 rows high, 400 bytes, so the total is 4 + 2222 * 400
  // = 888,804. A character left out or stored twice would change it.
  EXPECT_EQ(cache->used(), 4u + 2222 * 20 * 20);
  EXPECT_EQ(cache->CachedWidth(a_), 20);
  std::vector<uint8_t> rows(20 * 20);
  ASSERT_TRUE(cache->Fetch(a_, rows.data(), 20));
  // Row 5, column 10 of the 20-wide glyph. Ink is 0 and paper is 255.
  EXPECT_EQ(rows[5 * 20 + 10], 0);                   // inside the fake's solid box
  EXPECT_FALSE(BuildGlyphCacheFor("Fake", 20, 10));  // exists: left alone
}

}  // namespace
}  // namespace sorvin::test
