/*
 * Checks two XOR scramblers, one with a fixed 1024-byte table and one whose table is derived from
 * a key text. Since the table is XORed in and repeats, a buffer of zeros comes out as the table
 * itself, and running the same call twice restores the data. The image key is shared state that
 * lasts between calls, so the fixture clears it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/crc32.h"

namespace sorvin {
namespace {

// Descrambling zeros gives the key table itself.
std::vector<uint8_t> Keystream(void (*descramble)(uint8_t*, int32_t), size_t n) {
  std::vector<uint8_t> buf(n, 0);
  descramble(buf.data(), static_cast<int32_t>(n));
  return buf;
}

// Reads word i with the low byte first. The top byte is widened to uint32_t before the shift,
// because as an int a value of 0x80 or more would reach the sign bit.
uint32_t Word(const std::vector<uint8_t>& b, size_t i) {
  return b[4 * i] | (b[4 * i + 1] << 8) | (b[4 * i + 2] << 16) | (uint32_t{b[4 * i + 3]} << 24);
}

class DescrambleTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetImageScrambleKeyForTesting(); }
  void TearDown() override { ResetImageScrambleKeyForTesting(); }
};

TEST_F(DescrambleTest, ScriptObjectTableIsTheDocumentedConstant) {
  auto k = Keystream(DescrambleScriptObject, 1024);
  // Scrambled objects made for this engine depend on these bytes: they must never change.
  std::string table(k.begin(), k.end());
  EXPECT_EQ(Crc32String(table), 0xB1649B54u);
  EXPECT_EQ(Word(k, 0), 0x2D001298u);
}

TEST_F(DescrambleTest, BlocksAndTailUseTheTableAndUndoThemselves) {
  auto k = Keystream(DescrambleScriptObject, 1024);
  // One byte short of a block, exactly one block, one byte over, and two blocks with a tail of 952
  // bytes.
  for (size_t n : {size_t{1023}, size_t{1024}, size_t{1025}, size_t{3000}}) {
    std::vector<uint8_t> data(n);
    for (size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(i * 31 + 7);
    auto buf = data;
    DescrambleScriptObject(buf.data(), static_cast<int32_t>(n));
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(buf[i], data[i] ^ k[i % 1024]) << n << " at " << i;
    DescrambleScriptObject(buf.data(), static_cast<int32_t>(n));
    EXPECT_EQ(buf, data) << n;
  }
}

TEST_F(DescrambleTest, NegativeOrEmptyLengthsChangeNothing) {
  std::vector<uint8_t> buf(8, 0x55);
  DescrambleScriptObject(buf.data(), -1);
  DescrambleScriptObject(buf.data(), 0);
  DescrambleImageData(buf.data(), INT32_MIN);
  // A null buffer is left alone even when the length is positive.
  DescrambleScriptObject(nullptr, 16);
  EXPECT_EQ(buf, std::vector<uint8_t>(8, 0x55));
}

TEST_F(DescrambleTest, ImageKeyIsDerivedFromTheKeyText) {
  EXPECT_FALSE(ImageScrambleKeySet());
  EXPECT_EQ(Keystream(DescrambleImageData, 1025), std::vector<uint8_t>(1025, 0));  // no key: no change

  SetImageScrambleKey("123456789");  // CRC 0xCBF43926: the table turns by 0x26 = 38 words
  EXPECT_TRUE(ImageScrambleKeySet());
  auto base = Keystream(DescrambleScriptObject, 1024);
  auto img = Keystream(DescrambleImageData, 1025);
  // The image table is the script table turned by 38 words, with the whole CRC XORed into each
  // word checked here. Word 255 wraps round to (255 + 38) % 256 = 37, and byte 1024 starts the
  // table again.
  EXPECT_EQ(Word(img, 0), Word(base, 38) ^ 0xCBF43926u);
  EXPECT_EQ(Word(img, 255), Word(base, 37) ^ 0xCBF43926u);
  EXPECT_EQ(img[1024], img[0]);

  std::vector<uint8_t> data(1500, 0xA5);
  auto buf = data;
  DescrambleImageData(buf.data(), 1500);
  EXPECT_NE(buf, data);
  DescrambleImageData(buf.data(), 1500);
  EXPECT_EQ(buf, data);
}

}  // namespace
}  // namespace sorvin
