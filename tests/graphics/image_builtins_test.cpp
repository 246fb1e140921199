// The image-file built-ins through the dispatcher, over a folder data set of fixture files.
#include <gtest/gtest.h>

#include "graphics/image/image_cache.h"
#include "tests/graphics/builtin_fixture.h"
#include "tests/graphics/image_fixture.h"

// Fixture specs name only the fields that matter.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace sorvin::test {
namespace {

constexpr uint32_t kPicUnpack = 0x5eb974f7, kPicLenX = 0x539b07bc, kPicLenY = 0xce94e6ca;

class ImageBuiltinsTest : public BuiltinTest {
 protected:
  ImageFolder images_;
  ScriptedBoxes boxes_;
  QuitThrows quit_;
};

// A 32-bit BMP whose left half is opaque and right half transparent, so that "pic_" resolves
// to its mask plane.
std::string HalfMaskedBmp() {
  Packed px;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      px.insert(px.end(), {uint8_t(10 + x), uint8_t(20 + y), 30, uint8_t(x < 2 ? 255 : 0)});
  return WriteBmp({.width = 4, .height = 2, .bpp = 32, .pixels = px});
}

// The masked copy lends the mask to the cached picture for one blend only: a second unpack of
// the same cached image draws the same, and the cached page is left without a mask.
TEST_F(ImageBuiltinsTest, UnpackTwiceFromTheCacheLeavesItWithoutAMask) {
  images_.Put("pic.bmp", HalfMaskedBmp());
  images_.Mount();
  SetImageCacheSize(1 << 20);
  for (uint8_t back : {9, 5}) {
    TPage* dst = FilledPage24(6, 3, Px{back, back, back});
    EXPECT_EQ(Call(kPicUnpack, {H(dst), std::string("pic"), 1, 1}), 0);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 6; ++x) {
        const bool inside = x >= 1 && x < 5 && y >= 1;
        const Px want = inside && x < 3 ? Px{uint8_t(9 + x), uint8_t(19 + y), 30} : Px{back, back, back};
        EXPECT_EQ(Get24(dst, x, y), want) << int(back) << ": " << x << "," << y;
      }
    }
    TPage* cached = LoadCachedPageForSize("pic");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->mask, 0u);  // not even a stale handle
  }
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(GetImageCacheHitRate(), 50);  // the second unpack found picture and mask cached
}

TEST_F(ImageBuiltinsTest, UnpackMessages) {
  images_.Put("pic.bmp", HalfMaskedBmp());
  images_.Put("grey.qv8", EncodeQv8(2, 2, {1, 2, 3, 4}));
  images_.Mount();
  TPage* p8 = FilledPage8(4, 4, 7);
  const std::pair<std::vector<BuiltinArg>, const char*> cases[] = {
      {{987654, std::string("pic")}, "pic_unpack : ページが存在しません"},
      {{H(p8), std::string("nothing")}, "pic_unpack : ファイル[nothing]が存在しません"},
      {{H(p8), std::string("pic")}, "pic_unpack : ファイル[pic]を8bitページに転送しています"},
  };
  for (const auto& [args, text] : cases) {
    errors().clear();
    EXPECT_EQ(Call(kPicUnpack, args), 0);
    ASSERT_EQ(errors().size(), 1u) << text;
    EXPECT_EQ(errors().back(), Jp(text));
  }
  EXPECT_EQ(Pixels(p8), Packed(16, 7));
  Call(kPicUnpack, {H(p8), std::string("grey"), 2, 2});  // 8-bit onto 8-bit is a plain copy
  EXPECT_EQ(p8->Row(3)[3], 4);
}

TEST_F(ImageBuiltinsTest, PicLenByFormatAndMissingInProductMode) {
  images_.Put("a.png", WritePng({.width = 5, .height = 3}));
  images_.Put("b.bmp", WriteBmp({.width = 7, .height = 2}));
  images_.Put("c.qvt", EncodeQvt(3, 4, Packed(36, 1)));
  images_.Put("d.qv8", EncodeQv8(6, 5, Packed(30, 1)));
  images_.Put("e.bmp", HalfMaskedBmp());
  images_.Mount();
  const std::tuple<const char*, int32_t, int32_t> cases[] = {
      {"a", 5, 3}, {"b", 7, 2}, {"c", 3, 4}, {"d", 6, 5}, {"e_", 4, 2}, {"folder\\D.png", 6, 5}};
  for (auto [name, w, h] : cases) {
    EXPECT_EQ(Call(kPicLenX, {std::string(name)}), w) << name;
    EXPECT_EQ(Call(kPicLenY, {std::string(name)}), h) << name;
  }
  EXPECT_TRUE(errors().empty());
  SetRunMode(2);  // product mode: a missing image is 1 x 1, without a message
  EXPECT_EQ(Call(kPicLenX, {std::string("nothing")}), 1);
  EXPECT_EQ(Call(kPicLenY, {std::string("nothing")}), 1);
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace sorvin::test
