// One routine per record, run in both directions, and what reading does with damaged input.
#include "platform/serializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvin {
namespace {

constexpr uint32_t kVersion = 2;

struct Point {
  int32_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Record {
  uint8_t flags = 0;
  uint16_t kind = 0;
  uint32_t handle = 0;
  std::string name;
  std::string fixed;          // always 4 bytes in the file
  std::vector<Point> points;  // 8 bytes each in the file
  int32_t added_in_2 = 0;
  bool operator==(const Record&) const = default;
};

// The routine the test serves both ways; version 1 files end before added_in_2.
bool SyncRecord(Serializer& s, Record& r, uint32_t version = kVersion) {
  if (!s.Magic("REC!") || !s.Version(version)) return false;
  s.U8(r.flags);
  s.U16(r.kind);
  s.U32(r.handle);
  s.Text(r.name);
  s.Bytes(r.fixed, 4);
  uint32_t n = static_cast<uint32_t>(r.points.size());
  if (!s.Count(n, 8)) return false;
  if (s.IsLoading()) r.points.resize(n);
  for (Point& p : r.points) {
    s.I32(p.x);
    s.I32(p.y);
  }
  if (s.version() >= 2) s.I32(r.added_in_2);
  return s.ok();
}

Record Sample() { return Record{0x81, 0x1234, 0xCAFEF00D, "name", "abcd", {{1, -2}, {-3, 4}}, -7}; }

std::string Written(Record r, uint32_t version = kVersion) {
  ByteWriter w;
  Serializer s(w);
  EXPECT_TRUE(SyncRecord(s, r, version));
  return w.Take();
}

TEST(Serializer, RoundTripThroughOneRoutine) {
  const std::string bytes = Written(Sample());
  EXPECT_EQ(bytes.size(), 4u + 4 + 1 + 2 + 4 + (4 + 4) + 4 + (4 + 16) + 4);
  ByteReader in(bytes);
  Serializer s(in);
  Record back;
  ASSERT_TRUE(SyncRecord(s, back));
  EXPECT_EQ(back, Sample());
  EXPECT_EQ(in.remaining(), 0u);
}

TEST(Serializer, FixedFieldsArePaddedAndCut) {
  Record r = Sample();
  r.fixed = "ab";
  const std::string bytes = Written(r);
  ByteReader in(bytes);
  Serializer s(in);
  Record back;
  ASSERT_TRUE(SyncRecord(s, back));
  EXPECT_EQ(back.fixed, std::string("ab\0\0", 4));
  r.fixed = "abcdef";
  EXPECT_EQ(Written(r).size(), Written(Sample()).size());
}

TEST(Serializer, OlderVersionReadsWithoutItsLaterFields) {
  const std::string v1 = Written(Sample(), 1);
  ByteReader in(v1);
  Serializer s(in);
  Record back;
  ASSERT_TRUE(SyncRecord(s, back));
  EXPECT_EQ(s.version(), 1u);
  EXPECT_EQ(back.added_in_2, 0);
  EXPECT_EQ(back.points, Sample().points);
}

// Each damage must fail the read; none may allocate from a count the input cannot hold.
TEST(Serializer, DamagedInputFails) {
  const std::string good = Written(Sample());
  const size_t count_at = 4 + 4 + 1 + 2 + 4 + (4 + 4) + 4;
  auto patched = [&](size_t at, std::string with) {
    return std::string(good).replace(at, with.size(), with);
  };
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"wrong magic", patched(0, "REC?")},
      {"version 0", patched(4, std::string("\0\0\0\0", 4))},
      {"newer version", patched(4, std::string("\3\0\0\0", 4))},
      {"text longer than the file", patched(15, "\xFF\xFF\xFF\x7F")},
      {"huge count", patched(count_at, "\xFF\xFF\xFF\xFF")},
      {"count one past the data", patched(count_at, std::string("\3\0\0\0", 4))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteReader in(c.bytes);
    Serializer s(in);
    Record back;
    EXPECT_FALSE(SyncRecord(s, back));
    EXPECT_TRUE(back.points.empty());
    EXPECT_TRUE(back.name.empty() || back.name == "name");
  }
  // Every cut of the file fails, and the fields it did not reach read as zeros.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    ByteReader in(std::string_view(good).substr(0, cut));
    Serializer s(in);
    Record back;
    EXPECT_FALSE(SyncRecord(s, back)) << "cut at " << cut;
    if (cut < 9) {
      EXPECT_EQ(back.flags, 0) << "cut at " << cut;
    }
    if (cut < count_at + 4) {
      EXPECT_TRUE(back.points.empty()) << "cut at " << cut;
    }
  }
}

}  // namespace
}  // namespace sorvin
