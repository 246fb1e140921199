// How often one load asks the file layer for a file: the file it loads once, and each name it
// tries before it once, through the built-ins as scripts call them.
#include <gtest/gtest.h>

#include "graphics/image/image_file.h"
#include "tests/graphics/builtin_fixture.h"
#include "tests/graphics/image_fixture.h"

// Fixture specs name only the fields that matter.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace sorvin::test {
namespace {

constexpr uint32_t kPageCreateFile = 0xdad96289, kPageCreateFileWithAlfa = 0x57efa275,
                   kPicUnpack = 0x5eb974f7, kPicLenX = 0x539b07bc;

std::vector<std::string>& Lookups() {
  static std::vector<std::string> names;
  return names;
}
void RecordLookup(std::string_view name) { Lookups().emplace_back(name); }

class ImageLookupsTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    Lookups().clear();
    previous_ = SetImageLookupObserver(RecordLookup);
  }
  void TearDown() override {
    SetImageLookupObserver(previous_);
    BuiltinTest::TearDown();
  }
  // A fresh data set holding the files, the lookups of making it forgotten.
  void Mount(const std::vector<std::pair<std::string, std::string>>& files) {
    images_.reset();  // the old folder goes first: it restores the current folder
    images_ = std::make_unique<ImageFolder>();
    for (const auto& [name, bytes] : files) images_->Put(name, bytes);
    images_->Mount();
    SetImageCacheSize(1 << 20);
    Lookups().clear();
  }
  std::unique_ptr<ImageFolder> images_;
  ScriptedBoxes boxes_;
  QuitThrows quit_;
  ImageLookupObserver previous_ = nullptr;
};

std::string Rgba(uint32_t w, uint32_t h) {
  return WritePng({.width = w, .height = h, .colour_type = 6, .samples = Packed(size_t{w} * h * 4, 128)});
}

using Names = std::vector<std::string>;

TEST_F(ImageLookupsTest, ALoadLooksUpItsFileOnceAfterTheNamesBeforeIt) {
  const std::tuple<const char*, std::string, Names> cases[] = {
      {"a.png", WritePng({.width = 2, .height = 2}), {"a.png"}},
      {"a.bmp", WriteBmp({.width = 2, .height = 2}), {"a.png", "a.bmp"}},
      {"a.qvt", EncodeQvt(2, 2, Packed(12, 1)), {"a.png", "a.bmp", "a.qvt"}},
      {"a.qv8", EncodeQv8(2, 2, Packed(4, 1)), {"a.png", "a.bmp", "a.qvt", "a.qv8"}},
  };
  for (const auto& [file, bytes, want] : cases) {
    SCOPED_TRACE(file);
    Mount({{file, bytes}});
    TPage* page = FindPage(static_cast<THandle>(Call(kPageCreateFile, {std::string("a")})));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->width, 2);
    EXPECT_EQ(Lookups(), want);
    Lookups().clear();
    EXPECT_EQ(Call(kPicLenX, {std::string("a")}), 2);  // the size of a loaded image: no lookup
    EXPECT_EQ(Lookups(), Names{});
  }
  EXPECT_TRUE(errors().empty());
}

TEST_F(ImageLookupsTest, APictureAndTheMaskItCarriesAreOneLookup) {
  Mount({{"pic.png", Rgba(3, 2)}});
  TPage* page = FindPage(static_cast<THandle>(Call(kPageCreateFileWithAlfa, {std::string("pic")})));
  ASSERT_NE(page, nullptr);
  EXPECT_NE(GetMaskPage(page), nullptr);
  EXPECT_EQ(Lookups(), Names{"pic.png"});

  Mount({{"pic.png", Rgba(3, 2)}});
  TPage* dst = FilledPage24(4, 4, Px{1, 2, 3});
  EXPECT_EQ(Call(kPicUnpack, {H(dst), std::string("pic"), 0, 0}), 0);
  EXPECT_EQ(Lookups(), Names{"pic.png"});
  EXPECT_TRUE(errors().empty());
}

// A separate mask file is looked up once too; only the names tried and missed repeat.
TEST_F(ImageLookupsTest, UnpackWithAMaskFileLooksUpEachFileOnce) {
  Mount({{"pic.qvt", EncodeQvt(2, 2, Packed(12, 200))}, {"pic_.qv8", EncodeQv8(2, 2, {0, 255, 0, 255})}});
  TPage* dst = FilledPage24(2, 2, Px{1, 2, 3});
  EXPECT_EQ(Call(kPicUnpack, {H(dst), std::string("pic"), 0, 0}), 0);
  for (const char* file : {"pic.qvt", "pic_.qv8"})
    EXPECT_EQ(std::count(Lookups().begin(), Lookups().end(), file), 1) << file;
  EXPECT_EQ(Get24(dst, 0, 0), (Px{200, 200, 200}));  // mask 0: the picture
  EXPECT_EQ(Get24(dst, 1, 0), (Px{1, 2, 3}));        // mask 255: the page
  EXPECT_TRUE(errors().empty());
}

// A file found once and rewritten on disk before its load is looked up again, so the load reads
// the whole new file rather than as many bytes as the old one had.
TEST_F(ImageLookupsTest, AFileReplacedAfterItWasFoundIsLookedUpAgain) {
  Mount({{"a.png", WritePng({.width = 1, .height = 1})}});
  std::string file;
  ASSERT_EQ(ResolveImageName("a", file), 0);
  images_->Put("a.png", WritePng({.width = 40, .height = 30}));
  TPage* page = LoadImageCopy(file);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->width, 40);
  EXPECT_EQ(Lookups(), (Names{"a.png", "a.png"}));
  EXPECT_TRUE(boxes_.shown().empty());
}

}  // namespace
}  // namespace sorvin::test
