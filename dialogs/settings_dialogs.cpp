/*
 * Runs each settings dialog from start to finish: the pre-dialog step, a model opened from the
 * current options, the modal frame loop, and the accept step on OK. The models are locals captured
 * by reference in the frame function, so edits last from frame to frame and vanish when the
 * function returns. Accept functions that return writes have them stored at once. The
 * configuration dialog is the exception, with a cancel step of its own.
 */
#include "dialogs/settings_dialogs.h"

#include "dialogs/dialog_frames.h"
#include "dialogs/dialog_links.h"
#include "host/callbacks.h"
#include "host/settings_links.h"

namespace sorvin {
namespace {

constexpr int32_t kOk = 1, kCancel = 2;

// True for OK.
// Every dialog runs the pre-dialog step before it reads its options.
bool Run(const char* caption, const DialogFrame& frame) {
  // Any verdict other than kOk, however the dialog ended, counts as Cancel.
  return RunPainterDialog(caption, frame) == TDialogVerdict::kOk;
}

int32_t Result(bool ok) { return ok ? kOk : kCancel; }

}  // namespace

int32_t RunVoiceSetupDialog() {
  RunPreDialogCallback();
  TVoiceSetupModel m = OpenVoiceSetup();
  if (!Run(VoiceSetupCaption(), [&](DialogPainter& p) { return DrawVoiceSetup(p, m); })) return kCancel;
  StoreOptionWrites(AcceptVoiceSetup(m));
  // The sound switches are applied last because they depend on the options that the accept step
  // has just changed.
  DialogApplySoundSwitches();
  return kOk;
}

int32_t RunVolumeConfigDialog() {
  RunPreDialogCallback();
  TVolumeModel m = OpenVolumeConfig();
  if (!Run(VolumeConfigCaption(), [&](DialogPainter& p) { return DrawVolumeConfig(p, m); })) return kCancel;
  StoreOptionWrites(AcceptVolumeConfig(m));
  DialogApplySoundSwitches();
  return kOk;
}

int32_t RunSpeedConfigDialog() {
  RunPreDialogCallback();
  TSpeedModel m = OpenSpeedConfig();
  if (!Run(SpeedConfigCaption(), [&](DialogPainter& p) { return DrawSpeedConfig(p, m); })) return kCancel;
  StoreOptionWrites(AcceptSpeedConfig(m));
  return kOk;
}

int32_t RunSelFontDialog() {
  RunPreDialogCallback();
  TFontView v = OpenFontView(OpenFontDialog());
  if (!Run(SelFontCaption(), [&](DialogPainter& p) { return DrawSelFont(p, v); })) return kCancel;
  // Only the model part of the view is accepted; the rendered sample serves the display alone.
  AcceptFontDialog(v.model);
  return kOk;
}

int32_t RunConfigAllDialog() {
  RunPreDialogCallback();
  TConfigAllModel m = OpenConfigAll();
  TFontView font = OpenFontView(m.font.font);
  // Kept outside the frame function so that its value survives from one frame to the next.
  bool selecting = true;
  const bool ok = RunPainterDialog(ConfigAllCaption(), [&](DialogPainter& p) {
                    return DrawConfigAll(p, m, font, &selecting);
                  }) == TDialogVerdict::kOk;
  // Both outcomes need a call here: CancelConfigAll receives the model when the dialog is
  // dismissed, where the other dialogs simply drop theirs.
  if (ok)
    AcceptConfigAll(m);
  else
    CancelConfigAll(m);
  return Result(ok);
}

int32_t RunAboutDialog() {
  RunPreDialogCallback();
  // Ctrl is sampled once, before the box opens, so pressing or releasing it later does not change
  // the text.
  TAboutModel m = OpenAbout(IsCtrlHeld());
  if (!Run(AboutCaption(), [&](DialogPainter& p) { return DrawAbout(p, m); })) return kCancel;
  StoreOptionWrites(AcceptAbout(m));
  return kOk;
}

int32_t RunUserSupportDialog() {
  RunPreDialogCallback();
  TUserSupportModel m = OpenUserSupport();
  // This box has no editable options, so OK has nothing to store and only sets the result.
  return Result(Run(UserSupportCaption(), [&](DialogPainter& p) { return DrawUserSupport(p, m); }));
}

int32_t RunScreenOptionDialog() {
  RunPreDialogCallback();
  TScreenOptionModel m = OpenScreenOption();
  if (!Run(ScreenOptionCaption(), [&](DialogPainter& p) { return DrawScreenOption(p, m); })) return kCancel;
  AcceptScreenOption(m);
  return kOk;
}

void InstallSettingsDialogs() {
  // Starts from the links already installed and replaces two of them; building a fresh
  // SettingsLinks would drop the others. The lambdas discard the OK or Cancel result.
  SettingsLinks links = GetSettingsLinks();
  links.run_volume_dialog = [] { RunVolumeConfigDialog(); };
  links.run_speed_dialog = [] { RunSpeedConfigDialog(); };
  SetSettingsLinks(links);
}

}  // namespace sorvin
