// The save file and the read-mark file: exact layouts laid by hand, and damaged files that
// load nothing and leak nothing.
#include <gtest/gtest.h>

#include <functional>

#include "tests/vm/save_bytes.h"
#include "vm/objects/read_marks.h"
#include "vm/save/read_mark_file.h"
#include "vm/save/save_image.h"
#include "vm/save/value_pool.h"

namespace sorvin::test {
namespace {

// One frame at offset 10 of START.SNO with a decide target, a thumbnail of one pixel, one
// global int, and a stack of the dummy slot and the save point's title string.
TSaveImage SmallImage() {
  // The values agree with one another because the parser checks them together: the frame's top of
  // 2 is the size of stack_values, its base of 1 lies past the dummy slot, and the 1 by 1
  // thumbnail takes three bytes. Callers hand the image to ReleaseImageValues when done, or the
  // string made here would still count as live in TearDown.
  TSaveImage s;
  s.header.title = "T";
  s.header.thumb_width = s.header.thumb_height = 1;
  s.thumbnail = "\x01\x02\x03";
  s.header.sound[0] = 'm';
  s.header.window_open = 1;
  s.header.history[0] = 0x55;
  TSavedFrame f;
  f.name = "START.SNO";
  f.code_offset = 10, f.base = 1, f.top = 2, f.line = 3, f.decide = 20;
  s.frames = {f};
  TValue g;
  g.name = 0x77, g.type = kTypeInt, g.scope = kScopeGlobal, g.i = 5;
  s.globals = {g};
  TValue title;
  title.type = kTypeString;
  title.str = NewRefString("s");
  s.stack_values = {TValue{}, title};
  return s;
}

// Builds the bytes BuildSaveFile must give for SmallImage, without using any of the save code. The
// header starts as zeros, so a field not set below is expected to be 0. The title's 128 bytes run
// from 16 to 144, where the depth and the counts begin.
std::string SmallFile() {
  std::string f(kSaveHeaderBytes, '\0');
  // The text has 15 characters; the explicit length of 16 takes its NUL along, so the magic fills
  // bytes 0 to 15.
  f.replace(0, 16, std::string("SorvinSavV1.103", 16));
  f[16] = 'T';
  // A depth of 0 goes with one frame record, so the file holds one frame more than the depth says.
  PutAt32(f, 144, 0);   // depth
  PutAt32(f, 148, 1);   // thumbnail width
  PutAt32(f, 152, 1);   // thumbnail height
  PutAt32(f, 156, 1);   // globals
  PutAt32(f, 160, 0);   // thread values
  PutAt32(f, 164, 2);   // stack values
  PutAt32(f, 168, 14);  // pool size
  f[172] = 'm';         // the sound record starts with the music name
  PutAt32(f, 1948, 1);  // message window open
  f[1952] = 0x55;       // the history
  f += "\x01\x02\x03";
  PutField(f, "START.SNO", 128);
  // The name's 128 bytes and these ten words make the 168 bytes of a frame. The code offset is at
  // 128, the base at 132 and the top at 136, the places the damaged cases overwrite.
  for (uint32_t w : {10u, 1u, 2u, 0u, 3u, 20u, 0u, 0u, 0u, 0u}) Put32(f, w);
  // Three records of 16 bytes, the global first and then the two stack values, 48 bytes in all. In
  // the last one, bytes 36 and 40 from the start of the records are the string's type and its
  // offset in the pool.
  for (uint32_t w : {0x77u, 0u, 1u, 5u, 0u, 0u, 3u, 0u, 0u, 2u, 0u, 0u}) Put32(f, w);
  // Three words and the two bytes of "s" with its NUL give 12 + 2 = 14, the pool size in the
  // header.
  Put32(f, 1), Put32(f, 0), Put32(f, 2), f += std::string("s\0", 2);
  return f;
}

// Compares the number of live value objects before and after each test, so a test that leaves a
// value behind fails in TearDown. A TSaveImage is released by hand; a TStagedSave is not, so the
// count balances only if it gives up its values by itself.
class SaveFile : public ::testing::Test {
 protected:
  void SetUp() override { live_ = LiveValueObjects(); }
  void TearDown() override { EXPECT_EQ(LiveValueObjects(), live_); }
  int64_t live_ = 0;
};

TEST_F(SaveFile, IsLaidOutFieldByField) {
  TSaveImage image = SmallImage();
  EXPECT_EQ(BuildSaveFile(image), SmallFile());
  ReleaseImageValues(image);
}

TEST_F(SaveFile, ReadsBackWhatWasWritten) {
  TStagedSave s;
  std::string why;
  ASSERT_TRUE(ParseSaveFile(SmallFile(), s, &why)) << why;
  EXPECT_EQ(s.header.title, "T");
  EXPECT_EQ(s.thumbnail, "\x01\x02\x03");
  ASSERT_EQ(s.frames.size(), 1u);
  EXPECT_EQ(s.frames[0].name, "START.SNO");
  EXPECT_EQ(s.frames[0].decide, 20);
  EXPECT_EQ(s.globals[0].scope, kScopeGlobal);
  EXPECT_EQ(s.stack_values[1].str->view(), "s");
  // SmallImage never sets this scope and the test expects local for a stack value.
  EXPECT_EQ(s.stack_values[1].scope, kScopeLocal);
  EXPECT_EQ(s.header.window_open, 1);
  // Building again from the parsed save compares every byte, which covers the fields not checked
  // one by one above.
  EXPECT_EQ(BuildSaveFile(s), SmallFile());
}

// Section starts in the small file.
constexpr size_t kThumb = kSaveHeaderBytes, kFrames = kThumb + 3, kRecords = kFrames + 168,
                 kPool = kRecords + 48;

TEST_F(SaveFile, EveryDamagedFileIsRefused) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> apply;
  };
  // Each case breaks one thing in an otherwise good file. The stack count case also changes the
  // pool size: dropping one 16-byte record from the count needs 14 + 16 = 30 pool bytes for the
  // file's length to add up, so only the mismatch with the frame's top of 2 is left to find.
  const Case cases[] = {
      {"the header cut short", [](std::string& f) { f.resize(kSaveHeaderBytes - 1); }},
      {"cut in the thumbnail", [](std::string& f) { f.resize(kFrames - 1); }},
      {"cut after the thumbnail", [](std::string& f) { f.resize(kFrames); }},
      {"cut after the frames", [](std::string& f) { f.resize(kRecords); }},
      {"cut after the records", [](std::string& f) { f.resize(kPool); }},
      {"the pool cut short", [](std::string& f) { f.pop_back(); }},
      {"another magic", [](std::string& f) { f[10] = '0'; }},
      {"depth 256", [](std::string& f) { PutAt32(f, 144, 256); }},
      {"depth -1", [](std::string& f) { PutAt32(f, 144, uint32_t(-1)); }},
      {"a thumbnail whose size overflows",
       [](std::string& f) { PutAt32(f, 148, 0x7FFFFFFF), PutAt32(f, 152, 0x7FFFFFFF); }},
      {"a negative thumbnail", [](std::string& f) { PutAt32(f, 148, uint32_t(-1)); }},
      {"a count larger than the file", [](std::string& f) { PutAt32(f, 156, 100000); }},
      {"a negative count", [](std::string& f) { PutAt32(f, 160, uint32_t(-1)); }},
      {"a stack count other than the top", [](std::string& f) { PutAt32(f, 164, 1), PutAt32(f, 168, 30); }},
      {"a frame top past the stack", [](std::string& f) { PutAt32(f, kFrames + 136, 3); }},
      {"a frame base of 0", [](std::string& f) { PutAt32(f, kFrames + 132, 0); }},
      {"a base above the top", [](std::string& f) { PutAt32(f, kFrames + 132, 3); }},
      {"a frame name without its end",
       [](std::string& f) { f.replace(kFrames, 128, std::string(128, 'A')); }},
      {"a frame without a name", [](std::string& f) { f[kFrames] = '\0'; }},
      {"a title without its end", [](std::string& f) { f.replace(16, 128, std::string(128, 'A')); }},
      {"a sound name without its end", [](std::string& f) { f.replace(684, 128, std::string(128, 'A')); }},
      {"a pool offset past the pool", [](std::string& f) { PutAt32(f, kRecords + 40, 200); }},
      {"an unknown type", [](std::string& f) { PutAt32(f, kRecords + 36, 6); }},
  };
  for (const Case& c : cases) {
    std::string file = SmallFile();
    c.apply(file);
    TStagedSave s;
    std::string why;
    EXPECT_FALSE(ParseSaveFile(file, s, &why)) << c.what;
    // A refused file must leave the staged save without values, even when the damage lies in the
    // last section, after the records.
    EXPECT_TRUE(s.globals.empty() && s.stack_values.empty()) << c.what;
  }
}

TEST_F(SaveFile, CodePositionsAndTargetsMustLieInsideTheObjectsCode) {
  struct Case {
    const char* what;
    int32_t code_size;
    std::function<void(TSavedFrame&)> apply;
    bool loads;
  };
  // The saved position is 10 and needs eight bytes of code from there, so a size of 18 loads and
  // 17 does not. Those two cases clear the decide target, as 20 would fail by itself. A target
  // must be less than the size: 20 is refused in 20 bytes of code, with the position moved to 0 to
  // keep it out of the way.
  const Case cases[] = {
      {"as saved", 40, [](TSavedFrame&) {}, true},
      {"the call reaching past the code", 17, [](TSavedFrame& f) { f.decide = 0; }, false},
      {"the call at the very end", 18, [](TSavedFrame& f) { f.decide = 0; }, true},
      {"a decide target past the code", 20, [](TSavedFrame& f) { f.code_offset = 0; }, false},
      {"a negative cancel target is none", 40, [](TSavedFrame& f) { f.cancel = -5; }, true},
      {"a negative break target", 40, [](TSavedFrame& f) { f.break_target = -5; }, false},
      {"an on-return target past the code", 40, [](TSavedFrame& f) { f.return_target = 40; }, false},
      {"a negative position", 40, [](TSavedFrame& f) { f.code_offset = -1; }, false},
  };
  for (const Case& c : cases) {
    TSaveImage image = SmallImage();
    c.apply(image.frames[0]);
    // A size of -1 stands for an object that is not known.
    auto size = [&](const std::string& name) { return name == "START.SNO" ? c.code_size : -1; };
    EXPECT_EQ(CheckFramesAgainstCode(image, size, true), c.loads) << c.what;
    ReleaseImageValues(image);
  }
  TSaveImage image = SmallImage();
  // With the last argument false an unknown object is passed over; with true it makes the check
  // fail.
  auto unknown = [](const std::string&) { return -1; };
  EXPECT_TRUE(CheckFramesAgainstCode(image, unknown, false)) << "left for the load";
  EXPECT_FALSE(CheckFramesAgainstCode(image, unknown, true));
  ReleaseImageValues(image);
}

// Lays out one entry: 128 bytes of name, the data size, the line count and 12 zeros, 148 bytes
// before the bitmap. The size is taken as given, so a case can make it disagree with the lines;
// the right one is (lines + 7) / 8 + 16, which is 18 for 10 lines.
std::string MarkEntry(std::string_view name, uint32_t lines, uint32_t data_size, std::string bitmap) {
  std::string e;
  PutField(e, name, 128);
  Put32(e, data_size), Put32(e, lines);
  e += std::string(12, '\0');
  bitmap.resize(data_size, '\0');
  return e + bitmap;
}

class ReadMarkFile : public ::testing::Test {
 protected:
  void TearDown() override { FreeAllReadMarks(); }
};

TEST_F(ReadMarkFile, EntriesAreLaidOutWithTheirBitmapsLeastSignificantBitFirst) {
  TReadMark* a = CreateReadMark("A.SNO", 10);
  TestAndSetReadMark(a, 0);
  TestAndSetReadMark(a, 9);
  TReadMark* b = CreateReadMark("B.SNO", 1);
  (void)b;
  EXPECT_EQ(BuildReadMarkFile(ReadMarkListHead()),
            MarkEntry("B.SNO", 1, 17, "") + MarkEntry("A.SNO", 10, 18, "\x01\x02"));
}

TEST_F(ReadMarkFile, ReadingStopsAtTheFirstEntryThatDoesNotHoldTogether) {
  const std::string good = MarkEntry("A.SNO", 10, 18, "\x01\x02");
  struct Case {
    const char* what;
    std::string tail;
    bool last = false;  // nothing may follow it, or it would not be cut short
  };
  // Cutting at 150 keeps the 148 header bytes and two of the 18 bitmap bytes. With no lines the
  // size of 16 fits the formula, so the zero count itself is what gets refused. The count
  // 0xFFFFFFF0 needs far more than 17 bytes.
  const Case cases[] = {
      {"a last entry cut short", MarkEntry("B.SNO", 10, 18, "").substr(0, 150), true},
      {"a header cut short", std::string(100, 'x'), true},
      {"a data size that does not match", MarkEntry("B.SNO", 10, 19, "")},
      {"a huge data size", MarkEntry("B.SNO", 0xFFFFFFF0u, 17, "")},
      {"no lines", MarkEntry("B.SNO", 0, 16, "")},
      {"a name without its end", std::string(128, 'N') + MarkEntry("", 10, 18, "").substr(128)},
  };
  for (const Case& c : cases) {
    // A good entry follows the bad one where possible, and the result must still be one entry:
    // reading does not pick up again after damage.
    auto entries = ParseReadMarkFile(good + c.tail + (c.last ? "" : good));
    ASSERT_EQ(entries.size(), 1u) << c.what;
    EXPECT_EQ(entries[0].name, "A.SNO");
    EXPECT_EQ(entries[0].line_count, 10u);
    EXPECT_EQ(entries[0].bitmap.substr(0, 2), "\x01\x02");
  }
  EXPECT_EQ(ParseReadMarkFile(good + good).size(), 2u);
}

}  // namespace
}  // namespace sorvin::test
