// PNG files that Debian packages install, decoded by our reader and compared pixel by pixel
// with ImageMagick's reading of the same files. Every file comes from a package that
// scripts/setup installs (cmake, git, imagemagick, libpng-dev, libogg-dev, libvorbis-dev) or
// from debconf, which every Debian system has.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "graphics/image/image_bytes.h"
#include "tests/graphics/page_fixture.h"

namespace sorvin::test {
namespace {

struct RealPng {
  const char* path;
  const char* kind;  // what the file is, for the failure message
  bool decodes;      // false: a bit depth other than 8, which the reader refuses
};

const RealPng kFiles[] = {
    {"/usr/share/cmake-3.25/Templates/Windows/ApplicationIcon.png", "RGBA", true},
    {"/usr/share/cmake-3.25/Templates/Windows/Logo.png", "palette + tRNS", true},
    {"/usr/share/cmake-3.25/Templates/Windows/SmallLogo.png", "grey + alpha", true},
    {"/usr/share/gitweb/static/git-logo.png", "palette", true},
    {"/usr/share/pixmaps/debian-logo.png", "RGBA", true},
    {"/usr/share/doc/libpng-dev/examples/pngtest.png", "RGBA, Adam7, gAMA", true},
    {"/usr/share/doc/libvorbis-dev/html/fourphase.png", "RGB, gAMA", true},
    {"/usr/share/doc/libogg-dev/html/white-ogg.png", "RGB, 50 wide", true},
    {"/usr/share/doc/libogg-dev/html/fish_xiph_org.png", "palette + one tRNS entry", true},
    {"/usr/share/icons/hicolor/8x8/apps/display-im6.q16.png", "RGB 16-bit", false},
    {"/usr/share/icons/hicolor/16x16/apps/display-im6.q16.png", "RGBA 16-bit", false},
    {"/usr/share/cmake-3.25/Templates/Windows/SplashScreen.png", "palette 2-bit", false},
};

std::string RunToString(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

bool HaveImageMagick() {
  return RunToString("convert -version 2>/dev/null").find("ImageMagick") != std::string::npos;
}

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RealPngTest : public PageTest {};

TEST_F(RealPngTest, PackagedFilesDecodeAsImageMagickReadsThem) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  int compared = 0;
  for (const RealPng& f : kFiles) {
    SCOPED_TRACE(std::string(f.path) + " (" + f.kind + ")");
    if (!std::filesystem::exists(f.path)) {
      // Docs are the one part of a package that a system may be set up to leave out.
      if (std::string_view(f.path).starts_with("/usr/share/doc/")) continue;
      ADD_FAILURE() << "missing: the package that installs it should be in scripts/setup";
      continue;
    }
    TDecodedImage img;
    TPngResult r = DecodePngBytes(ReadFile(f.path), img);
    if (!f.decodes) {
      EXPECT_EQ(r, TPngResult::kBitDepth);
      EXPECT_EQ(img.Colour(), nullptr);
      continue;
    }
    ASSERT_EQ(r, TPngResult::kDone);
    const TPage* colour = img.Colour();
    ASSERT_NE(colour, nullptr);
    const TPage* mask = img.Plane8();
    const size_t pixels = size_t(colour->width) * colour->height;
    // -depth 8 keeps the file's samples; rgba:- gives A = 255 for a file without transparency.
    const std::string want = RunToString(std::string("convert '") + f.path + "' -depth 8 rgba:-");
    ASSERT_EQ(want.size(), 4 * pixels);
    int bad = 0;
    for (int y = 0; y < colour->height && bad < 5; ++y) {
      for (int x = 0; x < colour->width && bad < 5; ++x) {
        const auto* w = reinterpret_cast<const uint8_t*>(want.data()) + 4 * (size_t(y) * colour->width + x);
        const uint8_t* got = colour->Row(y) + 3 * x;
        const int got_mask = mask ? mask->Row(y)[x] : 0;
        if (got[0] != w[2] || got[1] != w[1] || got[2] != w[0] || got_mask != 255 - w[3]) {
          ++bad;
          ADD_FAILURE() << "pixel " << x << "," << y << ": B G R mask " << int(got[0]) << " " << int(got[1])
                        << " " << int(got[2]) << " " << got_mask << ", ImageMagick R G B A " << int(w[0])
                        << " " << int(w[1]) << " " << int(w[2]) << " " << int(w[3]);
        }
      }
    }
    ++compared;
    img.ClearPages();
  }
  EXPECT_GE(compared, 5);
}

}  // namespace
}  // namespace sorvin::test
