// Every dialog drawn for a few frames by the real ImGui layer on the software renderer: no ImGui
// assertion, something drawn, and a PNG of each frame in the test's folder to look at.
#include "dialogs/dialog_frames.h"

#include <fstream>

#include "tests/dialogs/dialog_fixture.h"
#include "tests/support/image_writers.h"

namespace sorvin::test {
namespace {

class DialogFramesTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    World().faces = {{Jp("IPAゴシック"), true}, {Jp("IPA明朝"), true}};
    World().modes = {{60, 32, 0, 1280, 720}, {60, 32, 0, 800, 600}};
    Load();
  }
  // Draws the dialog and keeps the last frame as `name`.png.
  void Draw(const char* name, const char* caption, const DialogFrame& frame) {
    std::vector<uint8_t> rgba;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(DrawPainterDialogOffscreen(caption, frame, 3, &rgba, &w, &h)) << name;
    // The dialog's light face covers part of the dark background.
    size_t light = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) light += rgba[i] > 200;
    EXPECT_GT(light, 20000u) << name;
    PngSpec png;
    png.width = w;
    png.height = h;
    png.colour_type = 6;
    png.samples = rgba;
    std::ofstream(std::string(name) + ".png", std::ios::binary) << WritePng(png);
  }
};

TEST_F(DialogFramesTest, EveryDialogDrawsAFrame) {
  const std::string_view names[] = {Jp("あかり"), Jp("ひなた"), Jp("みずき")};
  SetVoiceSetupNames(names);
  TVoiceSetupModel voice = OpenVoiceSetup();
  Draw("voice_setup", VoiceSetupCaption(), [&](DialogPainter& p) { return DrawVoiceSetup(p, voice); });
  TVolumeModel volume = OpenVolumeConfig();
  Draw("volume_config", VolumeConfigCaption(), [&](DialogPainter& p) { return DrawVolumeConfig(p, volume); });
  TSpeedModel speed = OpenSpeedConfig();
  speed.has_ctrl = true;
  Draw("speed_config", SpeedConfigCaption(), [&](DialogPainter& p) { return DrawSpeedConfig(p, speed); });
  TFontView font = OpenFontView(OpenFontDialog());
  Draw("sel_font", SelFontCaption(), [&](DialogPainter& p) { return DrawSelFont(p, font); });
  World().product = false;
  TAboutModel about = OpenAbout(false);
  Draw("about", AboutCaption(), [&](DialogPainter& p) { return DrawAbout(p, about); });
  Env("SUPPORTURL https://example.org/\nSUPPORTSTR 平日▼10時から\n");
  TUserSupportModel support = OpenUserSupport();
  Draw("user_support", UserSupportCaption(), [&](DialogPainter& p) { return DrawUserSupport(p, support); });
  TScreenOptionModel screen = OpenScreenOption();
  Draw("screen_option", ScreenOptionCaption(), [&](DialogPainter& p) { return DrawScreenOption(p, screen); });
}

TEST_F(DialogFramesTest, EveryConfigurationPageDrawsAFrame) {
  const char* names[] = {"config_system", "config_sound", "config_screen", "config_font"};
  for (int32_t page = 0; page < kConfigPages; ++page) {
    Reg("CONFIG_LASTPAGE", page);
    TConfigAllModel m = OpenConfigAll();
    TFontView font = OpenFontView(m.font.font);
    bool selecting = true;
    Draw(names[page], ConfigAllCaption(),
         [&](DialogPainter& p) { return DrawConfigAll(p, m, font, &selecting); });
    EXPECT_FALSE(selecting) << names[page];
    EXPECT_EQ(m.page, page);
  }
}

}  // namespace
}  // namespace sorvin::test
