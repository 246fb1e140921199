// Image files that once broke a reader (a crash, an overrun or a time-out), replayed through
// the byte-level reader of their extension: each gives no page or a page of sane size whose
// every row can be read.
#include "graphics/pages/image_limits.h"
#include "tests/graphics/image_fixture.h"
#include "tests/support/kept_inputs.h"

namespace sorvin::test {
namespace {

void ExpectSanePage(const TPage* page) {
  if (!page) return;
  const int bpp = page->BytesPerPixel();
  ASSERT_TRUE(ImageSizeAllowed(page->width, page->height, bpp));
  ASSERT_EQ(page->stride, PageStride(page->width, bpp));
  int sum = 0;  // first and last byte of every row: the address checker sees a short buffer
  for (int32_t y = 0; y < page->height; ++y) sum += page->Row(y)[0] + page->Row(y)[page->width * bpp - 1];
  (void)sum;
}

class ImageRegressions : public ImageTest {};

TEST_F(ImageRegressions, EveryKeptFileGivesNoPageOrASanePage) {
  const std::vector<KeptInput> inputs = ReadKeptInputs(IMAGE_REGRESSIONS_DIR);
  ASSERT_FALSE(inputs.empty());
  for (const KeptInput& input : inputs) {
    SCOPED_TRACE(input.name);
    const std::string& bytes = input.bytes;
    const std::string ext = input.name.substr(std::min(input.name.rfind('.'), input.name.size()));
    SetImageKey(kKeptInputImageKey);
    if (ext == ".diff") {  // a difference image and its bases, loaded through the cache
      ImageFolder folder;
      std::vector<std::string> files = SplitInput(bytes, std::size(kDifferenceInputFiles));
      for (size_t k = 0; k < files.size(); ++k) folder.Put(kDifferenceInputFiles[k], files[k]);
      folder.Mount();
      for (int k = 0; k < 4; ++k) boxes_.Answer(BoxAnswer::kCancel);
      try {
        TPage* page = LoadImageCopy(kDifferenceInputFiles[0]);
        ExpectSanePage(page);
        FreePage(page, true);
      } catch (const QuitCalled&) {
      }
    } else if (ext == ".qvt" || ext == ".qv8") {
      std::string base;
      TPage* page = ext == ".qvt" ? DecodeQvtBytes(bytes, &base) : DecodeQv8Bytes(bytes);
      EXPECT_LE(base.size(), 259u);
      ExpectSanePage(page);
      FreePage(page, true);
    } else {
      TDecodedImage image;
      if (ext == ".bmp")
        DecodeBmpBytes(bytes, image);
      else if (ext == ".png")
        DecodePngBytes(bytes, image);
      else
        ADD_FAILURE() << "no reader for " << ext;
      ExpectSanePage(image.Colour());
      ExpectSanePage(image.Plane8());
      image.ClearPages();
    }
  }
}

// A few bytes of LZ data for a picture near the cap: the decoded bytes land at their rows and
// everything after them stays black, without moving the whole picture.
TEST_F(ImageRegressions, ShortDataForALargePictureDecodesOnlyWhatItHolds) {
  QvtOptions options;
  options.lz = std::string("\x01\x02\x03\x80", 4);
  std::string file = EncodeQvt(4001, 3, Packed(4001 * 3 * 3, 0), options);
  TPage* page = DecodeQvtBytes(file, nullptr);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Get24(page, 0, 0), (Px{1, 2, 3}));
  EXPECT_EQ(Get24(page, 1, 0), (Px{1, 2, 3}));  // one copy of the pixel to its left
  for (int y = 0; y < 3; ++y) EXPECT_EQ(Get24(page, y == 0 ? 2 : 0, y), (Px{0, 0, 0}));
  EXPECT_EQ(page->Row(0)[page->stride - 1], 0);  // row padding cleared
  FreePage(page, true);
}

}  // namespace
}  // namespace sorvin::test
