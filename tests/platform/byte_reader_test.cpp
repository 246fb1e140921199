// Bounds of the little-endian reader and the bytes of its writer.
#include "platform/byte_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/byte_writer.h"

namespace sorvin {
namespace {

// One read: kind u8, u16, u32, i32, bytes (n) or skip (n); `got` is the value or the view's size.
struct Read {
  // The characters '1', '2' and '4' give the width in bytes of an unsigned read. A character
  // without a case of its own in Apply, such as the 's' in the table, means skip.
  char kind;
  size_t n = 0;
};

// Widens every result to int64_t so that one list of expected values can hold both a large u32 and
// a negative i32: 0xFFFFFFFF stays 4294967295 and does not compare equal to -1.
int64_t Apply(ByteReader& r, const Read& op) {
  switch (op.kind) {
    case '1':
      return r.U8();
    case '2':
      return r.U16();
    case '4':
      return r.U32();
    case 'i':
      return r.I32();
    case 'b':
      return static_cast<int64_t>(r.Bytes(op.n).size());
    default:
      r.Skip(op.n);
      return 0;
  }
}

TEST(ByteReader, EveryReadIsBoundedAndAFailureSticks) {
  const std::string five("\x01\x02\x03\x04\x05", 5);
  struct Case {
    const char* what;
    std::string bytes;
    size_t start;
    std::vector<Read> reads;
    // Needs one entry for each entry of `reads`, because the loop indexes it without a check.
    std::vector<int64_t> got;
    bool ok;
    // A failed read does not advance: a u32 at offset 2 of five bytes needs four, has three, and
    // leaves the position at 2. A start past the end gives position 0, not the start asked for.
    size_t position;
  } cases[] = {
      {"fields in order", five, 0, {{'2'}, {'1'}, {'1'}, {'1'}}, {0x0201, 3, 4, 5}, true, 5},
      {"u32", five, 1, {{'4'}}, {0x05040302}, true, 5},
      {"i32 keeps the sign", std::string(4, '\xFF'), 0, {{'i'}}, {-1}, true, 4},
      {"u32 with three left", five, 2, {{'4'}}, {0}, false, 2},
      {"short read stops later ones", five, 0, {{'2'}, {'4'}, {'1'}}, {0x0201, 0, 0}, false, 2},
      {"empty buffer", "", 0, {{'1'}}, {0}, false, 0},
      {"start at the end", five, 5, {{'b', 0}, {'1'}}, {0, 0}, false, 5},
      {"start past the end", five, 6, {{'b', 0}}, {0}, false, 0},
      {"bytes that fit", five, 1, {{'b', 4}}, {4}, true, 5},
      {"bytes past the end", five, 1, {{'b', 5}}, {0}, false, 1},
      {"a length that would wrap", five, 1, {{'b', SIZE_MAX}}, {0}, false, 1},
      {"skip then read", five, 0, {{'s', 3}, {'2'}}, {0, 0x0504}, true, 5},
      {"skip past the end", five, 0, {{'s', 6}, {'1'}}, {0, 0}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteReader r(c.bytes, c.start);
    // The same reader serves all reads of a case, so a failure in one shows in the next, which
    // must give 0 even where its own bytes would fit.
    for (size_t i = 0; i < c.reads.size(); ++i) EXPECT_EQ(Apply(r, c.reads[i]), c.got[i]) << "read " << i;
    EXPECT_EQ(r.ok(), c.ok);
    EXPECT_EQ(r.position(), c.position);
  }
}

TEST(ByteReader, HoldsBoundsCountsWithoutFailing) {
  const uint8_t bytes[8] = {};
  // Starting at 2 of 8 leaves 6 bytes, so 6 is the largest count held. The large count below is
  // 2^32 + 6, which would become exactly 6 in 32-bit arithmetic and wrongly fit.
  ByteReader r(bytes, sizeof bytes, 2);
  EXPECT_TRUE(r.Holds(6));
  EXPECT_FALSE(r.Holds(7));
  // A count times a record size beyond 32 bits must not wrap into something small.
  EXPECT_FALSE(r.Holds(uint64_t{0x20000000} * 8 + 6));
  EXPECT_TRUE(r.ok());  // asking does not fail the reader
  r.Fail();
  // Once failed, the reader does not hold even zero bytes.
  EXPECT_FALSE(r.Holds(0));
  EXPECT_EQ(r.U8(), 0);
  EXPECT_FALSE(r.ok());
}

TEST(ByteReader, NullBufferReadsNothing) {
  // The length of 16 is claimed for a null pointer, and the reader must treat it as 0.
  ByteReader r(nullptr, 16);
  EXPECT_EQ(r.remaining(), 0u);
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_FALSE(r.ok());
}

TEST(ByteWriter, WritesLittleEndianAndReadsBack) {
  ByteWriter w;
  w.U8(0xAB);
  w.U16(0x1234);
  w.U32(0xDEADBEEF);
  w.I32(-2);
  w.Bytes("xy");
  // The length is 1 + 2 + 4 + 4 + 2 = 13. This comparison has to come before Take, which leaves
  // the writer empty.
  EXPECT_EQ(w.bytes(), std::string("\xAB\x34\x12\xEF\xBE\xAD\xDE\xFE\xFF\xFF\xFFxy", 13));
  std::string bytes = w.Take();
  EXPECT_EQ(w.size(), 0u);
  ByteReader r(bytes);
  EXPECT_EQ(r.U8(), 0xAB);
  EXPECT_EQ(r.U16(), 0x1234);
  EXPECT_EQ(r.U32(), 0xDEADBEEFu);
  EXPECT_EQ(r.I32(), -2);
  EXPECT_EQ(r.Bytes(2), "xy");
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.remaining(), 0u);
}

}  // namespace
}  // namespace sorvin
