// The voice, volume, speed and font dialogs.
#include "dialogs/dialog_frames.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

// The sample's lines sit 30 pixels apart, as on the dialog pages.
constexpr int32_t kSampleNameY = 4, kSampleTextY = 34;

// Read again for each rendering, so the sample follows the current font selection.
bool Proportional() { return GetFontSelection().proportional != 0; }

}  // namespace

// Renders the sample at once, so the first frame already has an image to draw.
TFontView OpenFontView(const TFontModel& model) {
  return {model, RenderFontSample(model.working, Proportional(), kSampleNameY, kSampleTextY)};
}

const char* VoiceSetupCaption() { return Jp("音声個別設定"); }
const char* VolumeConfigCaption() { return Jp("サウンド設定"); }
const char* SpeedConfigCaption() { return Jp("スピード設定"); }
const char* SelFontCaption() { return Jp("フォント選択"); }

// Draws the button row and returns kOpen until OK or Cancel is pressed. The initialise button does
// not close the dialog: it only sets *reset, which is never cleared here, so the caller starts it
// at false. The button kind decides whether that button stands before or after Cancel.
TDialogVerdict DrawButtons(DialogPainter& p, TButtons buttons, bool* reset) {
  p.Separator();
  TDialogVerdict v = TDialogVerdict::kOpen;
  if (p.Button("OK")) v = TDialogVerdict::kOk;
  auto reset_button = [&] {
    p.SameLine();
    if (p.Button(Jp("初期化")) && reset) *reset = true;
  };
  if (buttons == TButtons::kOkResetCancel) reset_button();
  // The kOk kind has no Cancel button, so the row itself can give only kOpen or kOk.
  if (buttons != TButtons::kOk) {
    p.SameLine();
    if (p.Button(Jp("ｷｬﾝｾﾙ"))) v = TDialogVerdict::kCancel;
  }
  if (buttons == TButtons::kOkCancelReset) reset_button();
  return v;
}

TDialogVerdict DrawVoiceSetup(DialogPainter& p, TVoiceSetupModel& m) {
  p.Text(Jp("ＯＦＦにする音声をチェックしてください"));
  p.BeginColumns(2);
  bool first = true;
  for (int n = 0; n < kVoiceSetupEntries; ++n) {
    if (!m.shown[n]) continue;
    // The column advances before each shown entry except the first. With entries 0, 2 and 5 shown
    // it advances twice, and hidden entries leave no gap.
    if (!first) p.NextColumn();
    first = false;
    p.Check(GetVoiceSetupName(n), &m.checked[n]);
  }
  p.EndColumns();
  p.Check(Jp("音声は全てOFF"), &m.all_off);
  return DrawButtons(p, TButtons::kOk);
}

void DrawVolumeSliders(DialogPainter& p, TVolumeModel& m) {
  const char *low = Jp("最小"), *high = Jp("最大");
  p.Slider(Jp("音声"), &m.voice, 0, kVolumeMax, low, high);
  // Music is the one slider with an effect while dragged, through MoveMusicSlider; voice and sound
  // only change the model here.
  if (p.Slider(Jp("音楽"), &m.music, 0, kVolumeMax, low, high)) MoveMusicSlider(m.music);
  p.Slider(Jp("効果音"), &m.sound, 0, kVolumeMax, low, high);
}

void DrawVolumeChecks(DialogPainter& p, TVolumeModel& m) {
  // The male box is drawn only when the model asks for it, while the female box is always present.
  if (m.show_male) p.Check(m.male_label, &m.male_off);
  p.Check(m.female_label, &m.female_off);
  p.Check(Jp("音楽をＯＦＦ"), &m.music_off);
  p.Check(Jp("効果音をOFF"), &m.sound_off);
}

TDialogVerdict DrawVolumeConfig(DialogPainter& p, TVolumeModel& m) {
  DrawVolumeSliders(p, m);
  DrawVolumeChecks(p, m);
  bool reset = false;
  TDialogVerdict v = DrawButtons(p, TButtons::kOkCancelReset, &reset);
  // The reset comes after everything is drawn, so the new positions show in the next frame. It
  // changes the model and leaves the verdict open.
  if (reset) ResetVolumeConfig(m);
  return v;
}

void DrawSpeedSliders(DialogPainter& p, TSpeedModel& m) {
  const char *fast = Jp("高速"), *slow = Jp("低速");
  // The left end, 0, is the fast one: these values grow as things get slower.
  p.Slider(Jp("画面効果"), &m.effect, 0, kSpeedMax, fast, slow);
  p.Slider(Jp("文字表示"), &m.moji, 0, kSpeedMax, fast, slow);
  p.Slider(Jp("オートモード"), &m.autos, 0, kSpeedMax, fast, slow);
  if (m.has_ctrl) p.Check(Jp("CTRLキーのスキップ動作は既読のみ"), &m.ctrl_read_only);
}

TDialogVerdict DrawSpeedConfig(DialogPainter& p, TSpeedModel& m) {
  DrawSpeedSliders(p, m);
  bool reset = false;
  TDialogVerdict v = DrawButtons(p, TButtons::kOkCancelReset, &reset);
  if (reset) ResetSpeedConfig(m);
  return v;
}

bool DrawFontChoice(DialogPainter& p, TFontView& v) {
  // The combo works on a copy, so the model's selection changes only through SelectFont, which
  // gets the old state and the new index.
  int32_t selected = v.model.list.selected;
  const bool picked = p.Combo(Jp("フォント名"), v.model.list.names, &selected);
  if (picked) {
    SelectFont(v.model, selected);
    // Rendered again only after a pick; other frames reuse the stored sample.
    v.sample = RenderFontSample(v.model.working, Proportional(), kSampleNameY, kSampleTextY);
  }
  p.Image({v.sample.rgba.data(), v.sample.width, v.sample.height, v.sample.version});
  return picked;
}

TDialogVerdict DrawSelFont(DialogPainter& p, TFontView& v) {
  // The return value is not needed here, because the sample has already been renewed inside.
  DrawFontChoice(p, v);
  return DrawButtons(p, TButtons::kOkCancel);
}

}  // namespace sorvin
