// Screen capture: the BMP layout of the shown part of the front buffer, the save dialog's
// proposal and outcome, and the remembered folder.
#include "graphics/screen/screen_capture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/settings_registry.h"
#include "platform/file_chooser.h"
#include "platform/settings_store.h"
#include "platform/text_encoding.h"
#include "tests/graphics/onscreen_fixture.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/temp_folder.h"
#include "vm/exec/run_mode.h"

namespace sorvin::test {
namespace {

// Each byte is cast to uint8_t before it is widened. Where char is signed, the low byte 0x81 of
// 641 would otherwise become -127 and fill the upper bits with ones. The caller must make sure
// that four bytes exist from b[at] on.
uint32_t Le32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}

std::string ReadAll(const std::string& path) {
  // Binary mode keeps pixel bytes that look like line ends unchanged. A file that cannot be opened
  // reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Takes the place of the file dialog for as long as it lives and then puts the former backend
// back, so a test needs no cleanup of its own.
class FakeChooser : public FileChooserBackend {
 public:
  FakeChooser() : previous_(SetFileChooserBackend(this)) {}
  ~FakeChooser() override { SetFileChooserBackend(previous_); }
  std::optional<std::string> Choose(const FileChooserRequest& r) override {
    asked = r;
    ++calls;
    return answer;
  }
  FileChooserRequest asked;
  // Left empty it stands for a cancelled dialog; set, it is the chosen path.
  std::optional<std::string> answer;
  int calls = 0;

 private:
  // Declared last, so the other members are already built when its initialiser registers this
  // object.
  FileChooserBackend* previous_;
};

class ScreenCaptureTest : public OnScreenTest {
 protected:
  void SetUp() override {
    OnScreenTest::SetUp();
    // Keeps the remembered folder in the temporary directory, so tests neither read nor change the
    // user's own settings.
    SetSettingsRootForTesting(folder_.path() / "settings");
    SetRunMode(0);
  }
  void TearDown() override {
    SetRunMode(-2);
    OnScreenTest::TearDown();
  }
  TempFolder folder_;
};

TEST_F(ScreenCaptureTest, TheFileHoldsTheShownRectangleBottomRowFirstWithPaddedRows) {
  TPage* f = CoordPage24(700, 3);
  // A visible width of 641 gives rows of 1924 bytes (1923 rounded up to four).
  std::string b = EncodeScreenBmp(*f, TPageRect{10, 1, 641, 2});
  // An assertion that stops the test, because the lines below index into the string at fixed
  // offsets. The total is 54 header bytes, two rows of 1924 and two closing bytes: 3904.
  ASSERT_EQ(b.size(), 54u + 1924u * 2 + 2);
  EXPECT_EQ(b.substr(0, 2), "BM");
  EXPECT_EQ(Le32(b, 2), 54u + 1924u * 2 + 2);
  EXPECT_EQ(Le32(b, 6), 0u);
  EXPECT_EQ(Le32(b, 10), 54u);
  EXPECT_EQ(Le32(b, 14), 40u);
  EXPECT_EQ(Le32(b, 18), 641u);
  EXPECT_EQ(Le32(b, 22), 2u);  // positive: rows bottom-up
  EXPECT_EQ(uint8_t(b[28]), 24);
  // The first row written is page row 2, starting at column 10: B = x, G = y, R = tag.
  EXPECT_EQ(uint8_t(b[54]), 10);
  EXPECT_EQ(uint8_t(b[55]), 2);
  EXPECT_EQ(uint8_t(b[56]), 7);
  EXPECT_EQ(b[54 + 1923], '\0');            // padding
  // The second byte of a pixel is green, which holds y. Blue would be 10 in both rows and could
  // not tell them apart.
  EXPECT_EQ(uint8_t(b[54 + 1924 + 1]), 1);  // the next row is page row 1
  EXPECT_EQ(b.substr(b.size() - 2), std::string(2, '\0'));
  // An 8-bit page has no encoding here; the empty string is how the caller learns of it.
  EXPECT_TRUE(EncodeScreenBmp(*CreatePage8(4, 4, false), TPageRect{0, 0, 4, 4}).empty());
}

TEST_F(ScreenCaptureTest, WriteCapturesOnlyTheShownPartAndRefusesAnEightBitFront) {
  TPage* f = CoordPage24(100, 80);
  ShowFrontBuffer(f);
  SetScreenView(10, 0, 60, 80, -1, 0);  // the view's origin lies inside the page
  TPageRect shown;
  // Asked for after the view is set, since the rectangle depends on the view's origin and size.
  GetVisiblePageRect(&shown);
  std::string path = folder_.Path("shot.bmp");
  ASSERT_EQ(WriteScreenBmp(path), 0);
  std::string b = ReadAll(path);
  EXPECT_EQ(b, EncodeScreenBmp(*f, shown));
  EXPECT_EQ(Le32(b, 18), uint32_t(shown.w));
  // shot.bmp is a regular file by now, so nothing can be created beneath it.
  EXPECT_EQ(WriteScreenBmp(folder_.Path("shot.bmp/inside")), 1) << "a path that cannot be written";
  ShowFrontBuffer(CreatePage8(8, 8, false));
  EXPECT_EQ(WriteScreenBmp(folder_.Path("eight.bmp")), 1);
  EXPECT_FALSE(std::filesystem::exists(folder_.Path("eight.bmp")));
}

TEST_F(ScreenCaptureTest, TheCommandProposesATimedNameAndRemembersTheFolderOnlyWhenSaved) {
  ShowFrontBuffer(CoordPage24(32, 16));
  FakeChooser chooser;
  // Stored beforehand, so the test can see both that the dialog starts in this folder and that
  // cancelling leaves it alone.
  WriteEngineRegString("CapFolder", "/nowhere/before");
  EXPECT_EQ(CaptureScreen(), -1) << "cancelled";
  EXPECT_EQ(chooser.asked.folder, "/nowhere/before");
  EXPECT_EQ(chooser.asked.extension, "bmp");
  EXPECT_EQ(Cp932ToUtf8Lossy(chooser.asked.title), "画面の保存(キャプチャ)");
  // The proposed name is searched as UTF-8 directly, whereas the title above is CP932 and has to
  // be converted first.
  EXPECT_NE(chooser.asked.proposed.find("年"), std::string::npos) << chooser.asked.proposed;
  EXPECT_EQ(ReadEngineRegString("CapFolder", ""), "/nowhere/before");

  // The folder is made here because the capture is expected to write into it.
  std::filesystem::create_directories(folder_.Path("caps"));
  chooser.answer = folder_.Path("caps/one.bmp");
  EXPECT_EQ(CaptureScreen(), 0);
  EXPECT_TRUE(std::filesystem::exists(*chooser.answer));
  // The folder part of the chosen path is stored, without the file name or a closing slash.
  EXPECT_EQ(ReadEngineRegString("CapFolder", ""), folder_.Path("caps"));

  chooser.answer = "/" + std::string(200, 'x') + ".bmp";  // too long: refused with a box
  ScriptedBoxes boxes;
  // The answer is queued before the capture, which opens the box and needs the reply at once.
  boxes.Answer(BoxAnswer::kOk);
  EXPECT_EQ(CaptureScreen(), -1);
  ASSERT_EQ(boxes.TextsUtf8().size(), 1u);
  EXPECT_EQ(boxes.TextsUtf8()[0], "ファイル名が長すぎます");

  ShowFrontBuffer(CreatePage8(8, 8, false));
  int before = chooser.calls;
  EXPECT_EQ(CaptureScreen(), -1);
  EXPECT_EQ(chooser.calls, before) << "an 8-bit front buffer asks nothing";
}

TEST(CaptureFileName, TwoDigitsEachInTheProposedName) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026. The name
  // keeps the last two digits of the year and pads the others: 9 becomes 09.
  t.tm_year = 2026 - 1900, t.tm_mon = 11, t.tm_mday = 9, t.tm_hour = 7, t.tm_min = 5, t.tm_sec = 3;
  EXPECT_EQ(Cp932ToUtf8Lossy(CaptureFileName("Capture_", t)), "Capture_(26年12月09日 07時05分03秒).bmp");
}

TEST(DefaultExtension, IsAddedOnlyWhenMissing) {
  EXPECT_EQ(WithDefaultExtension("a", "bmp"), "a.bmp");
  // The comparison ignores case and keeps the spelling that was typed.
  EXPECT_EQ(WithDefaultExtension("a.BMP", "bmp"), "a.BMP");
  EXPECT_EQ(WithDefaultExtension("a.bmp.txt", "bmp"), "a.bmp.txt.bmp");
  // A name consisting of nothing but .bmp counts as a stem without an extension, so the extension
  // is added again.
  EXPECT_EQ(WithDefaultExtension(".bmp", "bmp"), ".bmp.bmp");
}

}  // namespace
}  // namespace sorvin::test
