// The face list the font dialogs offer and the script's font selection.
#include "dialogs/font_sample.h"
#include "dialogs/font_selection.h"
#include "tests/dialogs/dialog_fixture.h"

namespace sorvin::test {
namespace {

using FontDialogTest = DialogTest;

// The flag is true for a fixed-pitch face. The list mixes both pitches with a vertical face,
// marked by the leading @, and names are in CP932 as the engine holds them.
std::vector<fonts::TFaceListEntry> Faces() {
  return {{Jp("IPAゴシック"), true}, {Jp("IPA Pゴシック"), false}, {Jp("@IPAゴシック"), true},
          {Jp("メイリオ"), false},   {Jp("IPA明朝"), true},        {Jp("Proportional Sans"), false}};
}

// Comparing in UTF-8 keeps the expected names and failure messages readable.
std::vector<std::string> Utf8(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& n : names) out.push_back(Cp932ToUtf8Lossy(n));
  return out;
}

TEST_F(FontDialogTest, TheListFollowsThePitchRuleAndLeavesOutVerticalFaces) {
  World().faces = Faces();
  // Without proportional faces, only fixed-pitch ones are listed, plus the always offered face
  // whatever its pitch. With them, both pitches appear, yet メイリオ is still left out. The order is
  // that of the source list.
  struct Case {
    int32_t proportional;
    const char* allowed;
    std::vector<std::string> names;
  } cases[] = {
      {0, "", {"IPAゴシック", "IPA明朝"}},
      {0, "IPA Pゴシック", {"IPAゴシック", "IPA Pゴシック", "IPA明朝"}},
      {1, "", {"IPAゴシック", "IPA Pゴシック", "IPA明朝", "Proportional Sans"}},
  };
  for (const Case& c : cases) {
    // The reset keeps one case's always offered face from leaking into the next.
    ResetFontSelectionForTesting();
    SetFontSelection("", c.proportional);
    SetAlwaysOfferedFace(Jp(c.allowed));
    EXPECT_EQ(Utf8(BuildFontList("").names), c.names) << c.proportional << " " << c.allowed;
  }
}

// "beta" matches entry 1, and the working name takes the list's spelling, "Beta". A face that is
// not listed falls back to entry 0, and an empty list gives -1.
TEST_F(FontDialogTest, TheCurrentFaceIsSelectedIgnoringCaseElseTheFirst) {
  World().faces = {{"Alpha", true}, {"Beta", true}, {"Gamma", true}};
  SetFontSelection("beta", 0);
  TFontModel m = OpenFontDialog();
  EXPECT_EQ(m.list.selected, 1);
  EXPECT_EQ(m.working, "Beta");
  SetFontSelection(Jp("ＭＳ ゴシック"), 0);
  m = OpenFontDialog();
  EXPECT_EQ(m.list.selected, 0);
  EXPECT_EQ(m.working, "Alpha");
  World().faces.clear();
  EXPECT_EQ(OpenFontDialog().list.selected, -1);
}

TEST_F(FontDialogTest, OkTakesTheChoiceAndCancelKeepsTheNamePassed) {
  World().faces = {{"Alpha", true}, {"Beta", true}};
  SetFontSelection(Jp("ＭＳ ゴシック"), 0);
  TFontModel m = OpenFontDialog();
  // Selecting changes only the model. The script's selection moves when AcceptFontDialog is
  // called, so dropping the model is all that Cancel needs.
  SelectFont(m, 1);
  EXPECT_EQ(m.working, "Beta");
  EXPECT_EQ(GetFontSelection().face, Jp("ＭＳ ゴシック"));  // Cancel: nothing changes
  AcceptFontDialog(m);
  EXPECT_EQ(GetFontSelection().face, "Beta");
  SelectFont(m, 7);  // no such entry
  EXPECT_EQ(m.list.selected, 1);
}

// The name is 1 + 20 * 2 = 41 bytes in CP932. The cut keeps the x and 15 characters, 1 + 30 = 31,
// and both setters apply it.
TEST_F(FontDialogTest, FaceNamesAreCutToThirtyOneBytesOnACharacterBoundary) {
  std::string name = "x";
  for (int i = 0; i < 20; ++i) name += Jp("字");
  SetFontSelection(name, 1);
  EXPECT_EQ(GetFontSelection().face.size(), 31u);
  SetAlwaysOfferedFace(name);
  EXPECT_EQ(GetFontSelection().always_offered.size(), 31u);
  EXPECT_EQ(GetFontSelection().proportional, 1);
}

TEST_F(FontDialogTest, TheInstalledFacesIncludeTheIpaGothicWithItsJapaneseName) {
  // The recorder is removed so that real faces are read; the test therefore needs the IPA fonts on
  // the machine.
  SetFaceListSource(nullptr);
  const auto faces = fonts::ListJapaneseFaces();
  const auto gothic =
      std::find_if(faces.begin(), faces.end(), [](const auto& f) { return f.name == Jp("IPAゴシック"); });
  // This has to be an ASSERT, since the iterator is dereferenced next.
  ASSERT_NE(gothic, faces.end());
  EXPECT_TRUE(gothic->fixed_pitch);
  const auto proportional =
      std::find_if(faces.begin(), faces.end(), [](const auto& f) { return f.name == Jp("IPA Pゴシック"); });
  ASSERT_NE(proportional, faces.end());
  EXPECT_FALSE(proportional->fixed_pitch);
}

TEST_F(FontDialogTest, TheSampleIsDrawnWithInkOnTheFaceColour) {
  const TFontSample s = RenderFontSample(Jp("IPAゴシック"), false, 4, 34);
  // Four bytes per pixel, so the loop below steps by 4 and looks at the red value alone.
  ASSERT_EQ(s.rgba.size(), size_t(s.width) * s.height * 4);
  size_t ink = 0;
  for (size_t i = 0; i < s.rgba.size(); i += 4) {
    // Just two values occur, 0 for ink and 240 for the face colour: the sample has no smoothed
    // edges.
    EXPECT_TRUE(s.rgba[i] == 0 || s.rgba[i] == 240);
    ink += s.rgba[i] == 0;
  }
  EXPECT_GT(ink, 500u);
  // The version has to differ between two different samples, so a holder of an older one can tell
  // that it changed.
  EXPECT_NE(RenderFontSample("x", true, 4, 34).version, s.version);
}

}  // namespace
}  // namespace sorvin::test
