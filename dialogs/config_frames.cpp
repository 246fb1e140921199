// The configuration dialog and its four pages.
#include "dialogs/dialog_frames.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

void DrawSystemPage(DialogPainter& p, TSystemPageModel& m) {
  DrawSpeedSliders(p, m.speeds);
  p.Check(Jp("選択肢後もスキップを継続"), &m.keep_fast_skip);
  if (m.has_quick) {
    p.Check(Jp("クイックロード時に確認ダイアログを表示する"), &m.quickload);
    p.Check(Jp("クイックセーブ時に確認ダイアログを表示する"), &m.quicksave);
  }
}

void DrawSoundPage(DialogPainter& p, TSoundPageModel& m) {
  DrawVolumeSliders(p, m.volumes);
  DrawVolumeChecks(p, m.volumes);
  p.Check(Jp("次テキスト表示時に音声を停止する"), &m.stop_voice);
  p.Check(Jp("人物の場所に合わせて音声をパンニング"), &m.panning);
  p.Check(Jp("音声再生中にBGM音量を下げる"), &m.musicdown);
  // The slider has no label of its own and belongs to the check above it.
  p.Slider("", &m.musicdown_vol, 0, kVolumeMax, Jp("最小"), Jp("最大"));
}

void DrawScreenPage(DialogPainter& p, TScreenPageModel& m) {
  // Both buttons show one flag, and each sets a fixed value, so choosing the active one again
  // changes nothing.
  if (p.Radio(Jp("ウインドウモード"), !m.full_screen)) m.full_screen = false;
  if (p.Radio(Jp("フルスクリーンモード"), m.full_screen)) m.full_screen = true;
  p.Check(Jp("常に手前に表示"), &m.top_most);
  p.Check(Jp("終了時にウィンドウの位置を保存"), &m.save_position);
  DrawModeList(p, Jp("フルスクリーンモード時の画面設定"), m.modes);
}

void DrawFontPage(DialogPainter& p, TFontPageModel& m, TFontView& v) {
  DrawFontChoice(p, v);
  // The choice is edited in the view, while AcceptConfigAll reads the model, so it is copied over
  // whenever this page is drawn. Without the copy, OK would act on the font from when the dialog
  // opened.
  m.font = v.model;
  p.Check(Jp("アンチエイリアス"), &m.anti);
  p.Check(Jp("影付き"), &m.shadow);
  p.Check(Jp("縁取り"), &m.fuchidori);
  p.Check(Jp("太字"), &m.bold);
}

}  // namespace

const char* ConfigAllCaption() { return Jp("コンフィグレーション"); }

void DrawModeList(DialogPainter& p, const char* label, TModeList& modes) {
  p.Text(label);
  // The index picked among the labels is later used on modes.choices, so the two lists must keep
  // the same order.
  p.Combo("", modes.labels, &modes.selected);
}

TDialogVerdict DrawConfigAll(DialogPainter& p, TConfigAllModel& m, TFontView& font, bool* selecting) {
  const char* tabs[kConfigPages] = {Jp("システム"), Jp("サウンド"), Jp("スクリーン"), Jp("フォント")};
  p.BeginTabs();
  for (int32_t i = 0; i < kConfigPages; ++i) {
    // Only a tab that reports itself open gets its page and its EndTab; the others are passed
    // over.
    if (!p.Tab(tabs[i], *selecting && i == m.page)) continue;
    // The bar shows its first tab until the remembered one has come forward.
    if (i == m.page) *selecting = false;
    // With page 3 remembered, a first frame that shows tab 0 must not overwrite it. Once tab 3 is
    // open, selecting turns false, and from then on the page follows the user's tab.
    if (!*selecting) m.page = i;
    switch (i) {
      case kSystemPage:
        DrawSystemPage(p, m.system);
        break;
      case kSoundPage:
        DrawSoundPage(p, m.sound);
        break;
      case kScreenPage:
        DrawScreenPage(p, m.screen);
        break;
      default:
        DrawFontPage(p, m.font, font);
        break;
    }
    p.EndTab();
  }
  p.EndTabs();
  bool reset = false;
  TDialogVerdict v = DrawButtons(p, TButtons::kOkResetCancel, &reset);
  // The reset works on m.page, so it comes after the tabs have settled it; the new values show in
  // the next drawing.
  if (reset) ResetConfigPage(m);
  return v;
}

}  // namespace sorvin
