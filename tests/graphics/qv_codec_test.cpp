#include <gtest/gtest.h>

#include "graphics/image/qv_lz.h"
#include "tests/graphics/image_fixture.h"

// Fixture options name only the fields that matter.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace sorvin::test {
namespace {

using QvTest = ImageTest;

std::string Hex(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

Packed Unspread(const TPage* p) { return Pixels(p); }

TEST_F(QvTest, WorkedFixturesDecodeAndSpreadRows) {
  // .qvt 4 x 2: the second row is "the 4 pixels above" (0xA7 + u16 0); stride 12 moves nothing.
  std::string lz = Hex({1, 2, 3, 0x02, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0xA7, 0, 0});
  TPage* qvt = DecodeQvtBytes(EncodeQvt(4, 2, {}, {.lz = lz}), nullptr);
  ASSERT_NE(qvt, nullptr);
  Packed row = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  Packed both = row;
  both.insert(both.end(), row.begin(), row.end());
  EXPECT_EQ(Unspread(qvt), both);
  EXPECT_EQ(qvt->keep, 0);

  // .qv8 5 x 2 (795 bytes): 0xBA = index 7 (0, -1), count 5; stride 8 moves row 1 to offset 8.
  std::string q8 = EncodeQv8(5, 2, {}, {}, Hex({0x0A, 0x03, 0x0B, 0x0C, 0x0D, 0x0E, 0xBA}));
  EXPECT_EQ(q8.size(), 795u);
  TPage* p8 = DecodeQv8Bytes(q8);
  ASSERT_NE(p8, nullptr);
  EXPECT_EQ(p8->stride, 8);
  EXPECT_EQ(Unspread(p8), (Packed{10, 11, 12, 13, 14, 10, 11, 12, 13, 14}));
  EXPECT_EQ(p8->Row(0)[5], 0);  // padding cleared
}

TEST_F(QvTest, CodeFormsOfBothFormats) {
  struct Case {
    const char* what;
    int unit;
    uint32_t w;
    std::string lz;
    Packed want;
  };
  Packed nine_repeats(30);
  for (int i = 0; i < 30; i += 3) nine_repeats[i] = 7, nine_repeats[i + 1] = 8, nine_repeats[i + 2] = 9;
  Packed literal128(129 * 3);
  std::string lit = Hex({0, 0, 0, 0x7F, 0, 0});
  for (int i = 3; i < 129 * 3; ++i)
    literal128[i] = static_cast<uint8_t>(i), lit.push_back(static_cast<char>(i));
  Case cases[] = {
      {"qvt 0x83+u16 5: 9 repeats", 3, 10, Hex({7, 8, 9, 0x83, 5, 0}), nine_repeats},
      {"qvt 0x7F+u16 0: 128 literal", 3, 129, lit, literal128},
      {"qv8 0x87+u16 0: 10 bytes", 1, 11, Hex({5, 0x87, 0, 0}), Packed(11, 5)},
      {"qv8 0x80: 3 from the byte before", 1, 4, Hex({6, 0x80}), Packed(4, 6)},
      {"qvt run past the end is cut", 3, 3, Hex({1, 1, 1, 0x83, 0xFF, 0xFF}), Packed(9, 1)},
      {"qv8 copy before the first pixel ends", 1, 4, Hex({6, 0xB8, 9}), Packed{6, 0, 0, 0}},
      {"qv8 literal past the data ends", 1, 4, Hex({6, 0x02, 1}), Packed{6, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::string file = c.unit == 3 ? EncodeQvt(c.w, 1, {}, {.lz = c.lz}) : EncodeQv8(c.w, 1, {}, {}, c.lz);
    TPage* p = c.unit == 3 ? DecodeQvtBytes(file, nullptr) : DecodeQv8Bytes(file);
    ASSERT_NE(p, nullptr) << c.what;
    EXPECT_EQ(Unspread(p), c.want) << c.what;
  }
}

// Every offset index of both tables, and the long forms, through the test encoder; a wrong
// table entry on either side breaks one of these pictures.
TEST_F(QvTest, RoundTripOverWidthsAndColours) {
  for (int unit : {3, 1}) {
    for (uint32_t w = 1; w <= 7; ++w) {
      for (int colours : {1, 2, 3, 256}) {
        uint32_t h = 9;
        Packed pic = LowColourPicture(w, h, unit, colours, w * 31 + colours);
        TPage* p =
            unit == 3 ? DecodeQvtBytes(EncodeQvt(w, h, pic), nullptr) : DecodeQv8Bytes(EncodeQv8(w, h, pic));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Unspread(p), pic) << "unit " << unit << " w " << w << " colours " << colours;
        FreePage(p, true);
      }
    }
    // Long runs: a flat picture (u16 copies) and noise wider than 128 pixels (u16 literals).
    for (int colours : {1, 256 * 256}) {
      Packed pic = LowColourPicture(300, 300, unit, colours, 5);
      std::string file = unit == 3 ? EncodeQvt(300, 300, pic) : EncodeQv8(300, 300, pic);
      TPage* p = unit == 3 ? DecodeQvtBytes(file, nullptr) : DecodeQv8Bytes(file);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(Unspread(p), pic);
    }
  }
}

TEST_F(QvTest, OffsetTablePinned) {
  const int qvt[32][2] = {{-1, 0},  {-2, 0},  {-3, 0},  {-4, 0},  {-5, 0},  {-6, 0}, {3, -1},  {2, -1},
                          {1, -1},  {0, -1},  {-1, -1}, {-2, -1}, {-3, -1}, {3, -2}, {2, -2},  {1, -2},
                          {0, -2},  {-1, -2}, {-2, -2}, {-3, -2}, {3, -3},  {2, -3}, {1, -3},  {0, -3},
                          {-1, -3}, {-2, -3}, {-3, -3}, {2, -4},  {1, -4},  {0, -4}, {-1, -4}, {-2, -4}};
  const int qv8[16][2] = {{-1, 0},  {-2, 0},  {-3, 0},  {-4, 0}, {3, -1}, {2, -1}, {1, -1},  {0, -1},
                          {-1, -1}, {-2, -1}, {-3, -1}, {2, -2}, {1, -2}, {0, -2}, {-1, -2}, {-2, -2}};
  for (int i = 0; i < 32; ++i) EXPECT_EQ(kQvtCodec.offsets[i].dx, qvt[i][0]) << i;
  for (int i = 0; i < 32; ++i) EXPECT_EQ(kQvtCodec.offsets[i].dy, qvt[i][1]) << i;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(kQv8Codec.offsets[i].dx, qv8[i][0]) << i;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(kQv8Codec.offsets[i].dy, qv8[i][1]) << i;
}

TEST_F(QvTest, HeaderFieldsAndScrambling) {
  Packed pic = LowColourPicture(5, 4, 3, 4, 9);
  // Base names: n = 0 is a plain picture; n = 65535 keeps 259 bytes and still finds the data.
  std::string base;
  ASSERT_NE(DecodeQvtBytes(EncodeQvt(5, 4, pic, {.base_name = ""}), &base), nullptr);
  EXPECT_EQ(base, "");
  std::string long_name(65535, 'n');
  TPage* p = DecodeQvtBytes(EncodeQvt(5, 4, pic, {.base_name = long_name}), &base);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(base.size(), 259u);
  EXPECT_EQ(Unspread(p), pic);
  DecodeQvtBytes(EncodeQvt(5, 4, pic, {.base_name = std::string("ev01\0junk", 9)}), &base);
  EXPECT_EQ(base, "ev01");

  std::string scrambled = EncodeQvt(5, 4, pic, {.scrambled = true});  // scrambled with no key: XOR 0
  Packed black(pic.size(), 0);
  EXPECT_EQ(Unspread(DecodeQvtBytes(scrambled, nullptr)), black);  // no key set: black
  SetImageKey("right key");
  std::string keyed = EncodeQvt(5, 4, pic, {.scrambled = true});
  EXPECT_EQ(Unspread(DecodeQvtBytes(keyed, nullptr)), pic);
  SetImageKey("wrong key");
  TPage* wrong = DecodeQvtBytes(keyed, nullptr);
  ASSERT_NE(wrong, nullptr);
  EXPECT_EQ(wrong->width, 5);
  EXPECT_EQ(Unspread(wrong), black);
}

// No crash, and either no page or a page of the header's size: every prefix, single-byte
// changes, and the size and reference cases that overran buffers.
TEST_F(QvTest, DamagedFilesGiveNoPageOrASanePage) {
  Packed pic = LowColourPicture(6, 5, 3, 3, 1);
  Packed pic8 = LowColourPicture(6, 5, 1, 3, 1);
  std::vector<std::string> files = {EncodeQvt(6, 5, pic), EncodeQvt(6, 5, pic, {.base_name = "base"}),
                                    EncodeQv8(6, 5, pic8)};
  auto check = [](const std::string& f, const char* what) {
    TPage* p = f.compare(0, 5, "QOVA8") == 0 ? DecodeQv8Bytes(f) : DecodeQvtBytes(f, nullptr);
    if (p) {
      EXPECT_LE(p->width, 6) << what;
      FreePage(p, true);
    }
  };
  for (const std::string& f : files) {
    for (size_t n = 0; n < f.size(); ++n) check(f.substr(0, n), "prefix");
    for (size_t i = 8; i < f.size(); i += 3) {
      std::string m = f;
      m[i] = static_cast<char>(m[i] ^ 0xA5);
      if (i >= 8 && i < 16) continue;  // a changed size is the cases below
      check(m, "mutation");
    }
  }
  // Sizes: w x h x 3 past 32 bits, zero sides, a data size past the file.
  EXPECT_EQ(DecodeQvtBytes(EncodeQvt(0x10000, 0x10000, {}, {.lz = "abc"}), nullptr), nullptr);
  EXPECT_EQ(DecodeQvtBytes(EncodeQvt(0x55555556, 3, {}, {.lz = "abc"}), nullptr), nullptr);
  EXPECT_EQ(DecodeQvtBytes(EncodeQvt(0, 4, {}, {.lz = "abc"}), nullptr), nullptr);
  EXPECT_EQ(DecodeQv8Bytes(EncodeQv8(4, 0, {}, {}, "a")), nullptr);
  TPage* big_size = DecodeQvtBytes(EncodeQvt(6, 5, pic, {.data_size = 0xFFFFFFF0u}), nullptr);
  ASSERT_NE(big_size, nullptr);
  EXPECT_EQ(Unspread(big_size), pic);
  // Forward references on narrow pictures read zeros, never past the buffer.
  for (uint32_t w = 1; w <= 3; ++w) {
    TPage* q =
        DecodeQvtBytes(EncodeQvt(w, 2, {}, {.lz = Hex({9, 9, 9, 0x80 | 6 << 2 | 3, 0xFF, 0})}), nullptr);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(Get24(q, 0, 0), (Px{9, 9, 9}));
    TPage* r = DecodeQv8Bytes(EncodeQv8(w, 3, {}, {}, Hex({4, 0x80 | 4 << 3 | 7, 0xFF, 0})));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Row(0)[0], 4);
  }
}

}  // namespace
}  // namespace sorvin::test
