/*
 * Builds small BMP and PNG files in memory and checks what the decoders make of them, down to
 * single bytes. The first two tests store files with Put, call Mount, then load them by name; a
 * name with an underscore before the extension asks for the mask plane of that picture. The last
 * two tests hand bytes straight to DecodeBmpBytes and DecodePngBytes, without names or mounting.
 * Throughout, colours are expected blue first, and a mask byte is 255 minus alpha, so 0 means
 * opaque.
 */
#include <gtest/gtest.h>

#include "platform/text_encoding.h"
#include "tests/graphics/image_fixture.h"
#include "tests/support/archive_writer.h"

// Fixture specs name only the fields that matter.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace sorvin::test {
namespace {

using BmpPngTest = ImageTest;

TEST_F(BmpPngTest, BmpKinds) {
  std::vector<uint8_t> pal(256 * 3);
  // The table is stored blue, green, red: entry 1 takes bytes 3 to 5, which are 21, 28 and 35,
  // hence the blue 21 and red 35 expected below.
  for (int i = 0; i < 256 * 3; ++i) pal[i] = static_cast<uint8_t>(i * 7);
  Put("p8.bmp", WriteBmp({.width = 3, .height = 2, .bpp = 8, .palette = pal, .pixels = {1, 2, 3, 4, 5, 6}}));
  // Only two palette entries are declared, so index 2 has to read as zero; the full table would
  // give its blue as 6 * 7 = 42.
  Put("small.bmp",
      WriteBmp({.width = 2, .height = 1, .bpp = 8, .clr_used = 2, .palette = pal, .pixels = {1, 0}}));
  Put("core.bmp", WriteBmp({.width = 2,
                            .height = 2,
                            .bpp = 24,
                            .core_header = true,
                            .pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}));
  Put("top.bmp",
      WriteBmp({.width = 1, .height = 2, .bpp = 24, .top_down = true, .pixels = {1, 2, 3, 4, 5, 6}}));
  // One 24-bit pixel fills 3 bytes and the row is padded to 4, so this catches a loader that lets
  // padding leak into the pixels.
  Put("thin.bmp", WriteBmp({.width = 1, .height = 3, .bpp = 24, .pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9}}));
  // Alpha 0 and 200 become mask bytes 255 and 55. One nonzero alpha is enough for a mask plane; in
  // z32.bmp every alpha is 0, and the picture then counts as having no mask instead of being
  // wholly transparent.
  Put("a32.bmp", WriteBmp({.width = 2, .height = 1, .bpp = 32, .pixels = {1, 2, 3, 0, 4, 5, 6, 200}}));
  Put("z32.bmp", WriteBmp({.width = 2, .height = 1, .bpp = 32, .pixels = {1, 2, 3, 0, 4, 5, 6, 0}}));
  // The headers take 54 bytes and the four 12-byte rows another 48, so cutting at 80 leaves 26
  // bytes of pixels.
  Put("short.bmp", WriteBmp({.width = 4, .height = 4, .bpp = 24}).substr(0, 80));
  Put("b16.bmp", WriteBmp({.width = 2, .height = 2, .bpp = 16}));
  Mount();

  TPage* p8 = LoadBmp("p8.bmp");
  ASSERT_NE(p8, nullptr);
  EXPECT_TRUE(p8->is8);
  EXPECT_EQ(Pixels(p8), (Packed{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(p8->palette[1].blue, 21);
  EXPECT_EQ(p8->palette[1].red, 35);
  EXPECT_EQ(GetBmpWidth("p8.bmp"), 3);
  EXPECT_EQ(BmpExists("p8_.bmp"), 0);  // an 8-bit picture has no mask plane
  TPage* small = LoadBmp("small.bmp");
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->palette[1].blue, 21);
  EXPECT_EQ(small->palette[2].blue, 0);  // past the short table: zero
  EXPECT_EQ(Pixels(LoadBmp("core.bmp")), (Packed{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(Pixels(LoadBmp("top.bmp")), (Packed{1, 2, 3, 4, 5, 6}));
  TPage* thin = LoadBmp("thin.bmp");
  EXPECT_EQ(thin->stride, 4);
  EXPECT_EQ(Pixels(thin), (Packed{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Pixels(LoadBmp("a32.bmp")), (Packed{1, 2, 3, 4, 5, 6}));
  TPage* mask = LoadBmp("a32_.bmp");
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(Pixels(mask), (Packed{255, 55}));
  EXPECT_EQ(BmpExists("z32_.bmp"), 0);
  EXPECT_FALSE(LoadBmp("z32.bmp")->is8);
  // A cut file, a refused depth and a name that was not stored must all look alike to the caller:
  // a null page and a height of 0.
  for (const char* bad : {"short.bmp", "b16.bmp", "none.bmp"}) {
    EXPECT_EQ(LoadBmp(bad), nullptr) << bad;
    EXPECT_EQ(GetBmpHeight(bad), 0) << bad;
  }
}

TEST_F(BmpPngTest, PngKindsAndErrors) {
  Put("pal.png", WritePng({.width = 3,
                           .height = 1,
                           .colour_type = 3,
                           .palette = {10, 20, 30, 40, 50, 60, 70, 80, 90},
                           .trns_alpha = {0, 100},
                           .samples = {0, 1, 2}}));
  std::vector<uint8_t> rgb;
  // Pixel 7 is (7, 14, 9), the one pixel equal to the transparent colour. With 5 pixels a row it
  // lies at row 1, column 2, where the mask is expected to be 255 while its left neighbour stays
  // 0.
  for (int i = 0; i < 5 * 4; ++i)
    rgb.insert(rgb.end(), {uint8_t(i), uint8_t(i * 2), uint8_t(i == 7 ? 9 : 3)});
  Put("rgb.png",
      WritePng({.width = 5, .height = 4, .trns_colour = std::vector<uint16_t>{7, 14, 9}, .samples = rgb}));
  Put("rgbi.png", WritePng({.width = 5,
                            .height = 4,
                            .interlaced = true,
                            .trns_colour = std::vector<uint16_t>{7, 14, 9},
                            .samples = rgb}));
  // Grey with alpha: each grey value is repeated over blue, green and red, and alpha 255 and 5
  // give mask bytes 0 and 250.
  Put("ga.png", WritePng({.width = 2, .height = 1, .colour_type = 4, .samples = {10, 255, 20, 5}}));
  Put("d16.png", WritePng({.width = 1, .height = 1, .bit_depth = 16, .samples = {1, 2, 3, 4, 5, 6}}));
  Put("d4.png",
      WritePng(
          {.width = 2, .height = 1, .colour_type = 3, .bit_depth = 4, .palette = {1, 2, 3}, .samples = {0}}));
  std::vector<uint8_t> rgba3;
  for (int i = 0; i < 3 * 5; ++i)
    rgba3.insert(rgba3.end(), {uint8_t(i), uint8_t(3 * i), uint8_t(100 - i), uint8_t(i * 9)});
  // At width 3 the second Adam7 pass, which starts at column 4, has no pixels, so the interlaced
  // twin checks that empty passes are skipped properly.
  Put("w3.png", WritePng({.width = 3, .height = 5, .colour_type = 6, .samples = rgba3}));
  Put("w3i.png", WritePng({.width = 3, .height = 5, .colour_type = 6, .interlaced = true, .samples = rgba3}));
  Put("one.png", WritePng({.width = 1, .height = 1, .samples = {1, 2, 3}}));
  // A 1x1 picture has its only pixel in the first Adam7 pass; the other six are empty.
  Put("onei.png", WritePng({.width = 1, .height = 1, .interlaced = true, .samples = {1, 2, 3}}));
  Mount();

  EXPECT_EQ(Pixels(LoadPng("pal.png")), (Packed{30, 20, 10, 60, 50, 40, 90, 80, 70}));
  EXPECT_EQ(Pixels(LoadPng("pal_.png")), (Packed{255, 155, 0}));  // index 2 has no tRNS entry
  TPage* m = LoadPng("rgb_.png");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Row(1)[2], 255);
  EXPECT_EQ(m->Row(1)[1], 0);
  EXPECT_EQ(Pixels(LoadPng("rgbi.png")), Pixels(LoadPng("rgb.png")));
  EXPECT_EQ(Pixels(LoadPng("rgbi_.png")), Pixels(m));
  EXPECT_EQ(Pixels(LoadPng("ga.png")), (Packed{10, 10, 10, 20, 20, 20}));
  EXPECT_EQ(Pixels(LoadPng("ga_.png")), (Packed{0, 250}));
  EXPECT_EQ(Pixels(LoadPng("w3i.png")), Pixels(LoadPng("w3.png")));
  EXPECT_EQ(Pixels(LoadPng("w3i_.png")), Pixels(LoadPng("w3_.png")));
  EXPECT_EQ(Pixels(LoadPng("onei.png")), (Packed{3, 2, 1}));
  EXPECT_EQ(PngExists("one_.png"), 0);

  for (const char* bad : {"d16.png", "d4.png"}) {
    // The count is taken before the load, so that the check below proves exactly one new box for
    // the load and the width query together. The answer is queued first because the box appears
    // during LoadPng.
    size_t before = boxes_.shown().size();
    boxes_.Answer(BoxAnswer::kOk);
    EXPECT_EQ(LoadPng(bad), nullptr) << bad;
    EXPECT_EQ(GetPngWidth(bad), 0) << bad;  // the same name again: no second box
    ASSERT_EQ(boxes_.shown().size(), before + 1) << bad;
    EXPECT_EQ(boxes_.TextsUtf8().back(), "PNG エラー");
    EXPECT_EQ(boxes_.shown().back().caption, Jp("PNG エラー"));  // its own caption, not the title
    EXPECT_EQ(boxes_.shown().back().icon, BoxIcon::kStop);
  }
}

// RGBA rows are converted several pixels at a time: every width around that group size, plain
// and Adam7, against the rule B, G, R and mask 255 - A.
TEST_F(BmpPngTest, RgbaRowsOfEveryWidth) {
  for (uint32_t w = 1; w <= 9; ++w) {
    Packed rgba = LowColourPicture(w, 3, 4, 200, w);
    for (bool interlaced : {false, true}) {
      TDecodedImage img;
      ASSERT_EQ(
          DecodePngBytes(
              WritePng(
                  {.width = w, .height = 3, .colour_type = 6, .interlaced = interlaced, .samples = rgba}),
              img),
          TPngResult::kDone);
      Packed want_bgr, want_mask;
      // The expected planes are built one pixel at a time from the RGBA source, independently of
      // how the decoder groups pixels.
      for (size_t i = 0; i < rgba.size(); i += 4) {
        want_bgr.insert(want_bgr.end(), {rgba[i + 2], rgba[i + 1], rgba[i]});
        want_mask.push_back(static_cast<uint8_t>(255 - rgba[i + 3]));
      }
      EXPECT_EQ(Pixels(img.Colour()), want_bgr) << w << (interlaced ? " Adam7" : "");
      EXPECT_EQ(Pixels(img.Plane8()), want_mask) << w << (interlaced ? " Adam7" : "");
      img.ClearPages();
    }
  }
}

// Every prefix and a set of single-byte changes of small valid files: no crash, no page
// larger than the picture.
TEST_F(BmpPngTest, DamagedFilesAreRefusedSafely) {
  std::vector<std::string> bmps = {
      WriteBmp({.width = 3, .height = 2, .bpp = 8, .pixels = {1, 2, 3, 4, 5, 6}}),
      WriteBmp({.width = 2, .height = 2, .bpp = 32, .pixels = Packed(16, 77)}),
      WriteBmp({.width = 2, .height = 2, .bpp = 24, .core_header = true, .pixels = Packed(12, 5)})};
  TDecodedImage img;
  for (const std::string& f : bmps) {
    // The results are ignored here: a cut file may be accepted or refused, but decoding it must
    // return.
    for (size_t n = 0; n < f.size(); ++n) DecodeBmpBytes(f.substr(0, n), img);
    // Starting at byte 2 keeps the BM signature, so the damage reaches the header parsing. The
    // range to 59 covers the 54 header bytes of the longer form and a few bytes after them.
    for (size_t i = 2; i < 60 && i < f.size(); ++i) {
      for (int v : {0x00, 0x7F, 0xFF}) {
        std::string m = f;
        m[i] = static_cast<char>(v);
        if (DecodeBmpBytes(m, img) && img.Colour()) {
          // The product is widened to 64 bits so that a huge width and height cannot wrap round to
          // a small number and pass.
          EXPECT_LE(int64_t{img.Colour()->width} * img.Colour()->height, 1 << 24);
        }
      }
    }
  }
  std::string big = WriteBmp({.width = 2, .height = 2, .bpp = 8});
  PutLe32(big, 18, 0x7FFFFFFF);  // width past the cap
  EXPECT_FALSE(DecodeBmpBytes(big, img));
  // Each field is put back to its valid value before the next is damaged, so every refusal has a
  // single cause.
  PutLe32(big, 18, 2);
  // A negative height marks a top-down picture, and this one value has no positive counterpart in
  // 32 bits, so plain negation would overflow.
  PutLe32(big, 22, 0x80000000u);  // INT_MIN height
  EXPECT_FALSE(DecodeBmpBytes(big, img));
  PutLe32(big, 22, 2);
  PutLe32(big, 46, 100000);  // biClrUsed past the file
  EXPECT_FALSE(DecodeBmpBytes(big, img));

  std::string png =
      WritePng({.width = 4, .height = 3, .colour_type = 6, .interlaced = true, .samples = Packed(48, 9)});
  // A file cut after its last image data still gives the whole picture: the end is not read.
  for (size_t n = 0; n < 60; ++n) EXPECT_NE(DecodePngBytes(png.substr(0, n), img), TPngResult::kDone) << n;
  // From 60 bytes on the outcome is left open, since the cut may fall after the last image data.
  for (size_t n = 60; n < png.size(); ++n) DecodePngBytes(png.substr(0, n), img);
  // The 8 signature bytes stay intact so that the chunks are parsed. XOR with a nonzero value
  // changes the byte whatever it held.
  for (size_t i = 8; i < png.size(); ++i) {
    std::string m = png;
    m[i] = static_cast<char>(m[i] ^ 0x5A);
    DecodePngBytes(m, img);
  }
  std::string huge = WritePng({.width = 1, .height = 1, .samples = {1, 2, 3}});
  // The width occupies bytes 16 to 19, so it becomes 0x00400001, or 4194305.
  huge[17] = 0x40;  // IHDR width (big-endian) far past the cap
  EXPECT_EQ(DecodePngBytes(huge, img), TPngResult::kLibpngError);
  img.ClearPages();
}

}  // namespace
}  // namespace sorvin::test
