// The about, user-support and screen-option boxes.
#include "dialogs/dialog_frames.h"
#include "dialogs/dialog_links.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

// Link is called on every drawn frame and the address opens only in a frame where it returns true.
// An empty url draws nothing.
void DrawLink(DialogPainter& p, const std::string& url) {
  if (!url.empty() && p.Link(url)) OpenDialogAddress(url);
}

// The controls edit the model in place, and nothing reaches the options until AcceptAbout. Each
// report box shares its row with the log box for the same kind of miss, so the drawing order
// differs from the order of TAboutCheck.
void DrawDevelopmentSettings(DialogPainter& p, TAboutModel& m) {
  p.Separator();
  p.Check(Jp("音声抜けをDialogBoxにて表示"), &m.checks[kReprotNoVoice]);
  p.SameLine();
  p.Check(Jp("ログに記録"), &m.checks[kLogNoVoice]);
  p.Check(Jp("画像抜けをDialogBoxにて表示"), &m.checks[kReprotNoPic]);
  p.SameLine();
  p.Check(Jp("ログに記録"), &m.checks[kLogNoPic]);
  p.Check(Jp("音声再生の倍速化(16bit/Monoのみ)"), &m.checks[kFastVoicePlay]);
  p.Check(Jp("エラー行を自動で開く"), &m.checks[kAutoOpenErrorLine]);
  // The limit equals the one AcceptAbout cuts to, so a text that fits here is stored whole.
  p.Edit("", &m.watch_list, kDevTextBytes);
  p.Text(
      Jp("変数ウオッチ : ステータスバーに変数を表示できます(@と#のみ)\n"
         "スペースで区切って入れて下さい 例)@flag_a #flag_a @pic_back$@PIC"));
  p.Edit(Jp("エディタ設定"), &m.editor, kDevTextBytes);
  p.Text(
      Jp("ソースフォルダ、エディタの設定をすると、[F11]"
         "にて\n実行中のソース位置をエディタで開くことが出来ます。\n"
         "エディタ設定の%fn%はファイル名に%line%はライン数に\n変換されます。"));
}

}  // namespace

const char* AboutCaption() { return Jp("バージョン情報"); }
const char* UserSupportCaption() { return Jp("ユーザーサポート"); }
const char* ScreenOptionCaption() { return Jp("スクリーン詳細設定"); }

// Draws one frame and returns its verdict. The development part follows the flag set by OpenAbout,
// so it cannot appear or vanish while the box is open.
TDialogVerdict DrawAbout(DialogPainter& p, TAboutModel& m) {
  p.CentredText(m.text);
  DrawLink(p, m.url);
  if (m.development) DrawDevelopmentSettings(p, m);
  return DrawButtons(p, TButtons::kOk);
}

TDialogVerdict DrawUserSupport(DialogPainter& p, TUserSupportModel& m) {
  p.CentredText(Jp("より新しいサポート情報は\n下記のホームページにてご確認ください。"));
  DrawLink(p, m.url);
  p.Text(m.text);
  return DrawButtons(p, TButtons::kOk);
}

// Both controls change only the model, so Cancel needs no undo.
TDialogVerdict DrawScreenOption(DialogPainter& p, TScreenOptionModel& m) {
  DrawModeList(p, Jp("全画面モード"), m.modes);
  p.Check(Jp("常に手前に表示"), &m.top_most);
  return DrawButtons(p, TButtons::kOkCancel);
}

}  // namespace sorvin
