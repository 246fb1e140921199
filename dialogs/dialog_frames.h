// One frame of each settings dialog, drawn from its model through the platform's painter. The
// Run functions of settings_dialogs.h loop over these; tests draw single frames.
#pragma once

#include "dialogs/config_all.h"
#include "dialogs/font_sample.h"
#include "dialogs/info_boxes.h"
#include "dialogs/voice_setup.h"
#include "platform/dialog_painter.h"

namespace sorvin {

// A font choice with its sample picture, which is drawn anew when the choice changes.
struct TFontView {
  TFontModel model;
  TFontSample sample;
};
TFontView OpenFontView(const TFontModel& model);

// The dialogs' captions (CP932).
const char* VoiceSetupCaption();
const char* VolumeConfigCaption();
const char* SpeedConfigCaption();
const char* SelFontCaption();
const char* ConfigAllCaption();
const char* AboutCaption();
const char* UserSupportCaption();
const char* ScreenOptionCaption();

TDialogVerdict DrawVoiceSetup(DialogPainter& p, TVoiceSetupModel& m);
TDialogVerdict DrawVolumeConfig(DialogPainter& p, TVolumeModel& m);
TDialogVerdict DrawSpeedConfig(DialogPainter& p, TSpeedModel& m);
TDialogVerdict DrawSelFont(DialogPainter& p, TFontView& v);
// *selecting (true as the dialog opens) brings the remembered tab forward, then turns false.
TDialogVerdict DrawConfigAll(DialogPainter& p, TConfigAllModel& m, TFontView& font, bool* selecting);
TDialogVerdict DrawAbout(DialogPainter& p, TAboutModel& m);
TDialogVerdict DrawUserSupport(DialogPainter& p, TUserSupportModel& m);
TDialogVerdict DrawScreenOption(DialogPainter& p, TScreenOptionModel& m);

// The shared pieces of the frames.
enum class TButtons { kOk, kOkCancel, kOkCancelReset, kOkResetCancel };
// kOk also for OK, kCancel for Cancel; *reset is set when "初期化" was pressed.
TDialogVerdict DrawButtons(DialogPainter& p, TButtons buttons, bool* reset = nullptr);
void DrawVolumeSliders(DialogPainter& p, TVolumeModel& m);
void DrawVolumeChecks(DialogPainter& p, TVolumeModel& m);
void DrawSpeedSliders(DialogPainter& p, TSpeedModel& m);
// The face list and the sample; true when the choice changed.
bool DrawFontChoice(DialogPainter& p, TFontView& v);
void DrawModeList(DialogPainter& p, const char* label, TModeList& modes);

}  // namespace sorvin
