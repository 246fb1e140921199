// Message boxes built from any values. The screen is composed first so the box shows over the
// current picture; the error-icon boxes are a development aid and stay silent in product mode.
#include "host/message_box.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/dispatch/vm_host.h"
#include "vm/errors/debug_log.h"
#include "vm/exec/run_mode.h"

namespace sorvin {
namespace {

// One shared routine runs every box here: each msgbox handler fixes a button set and an icon and
// passes its call to ShowValues. That routine formats the arguments, shows the box and reduces the
// answer to 1 for going on or 0 for stopping. kRows ties the script names to the handlers. No
// state is kept between calls, so a new variant needs just a one-line handler and a row.
int ShowValues(TBuiltinCall& c, BoxButtons buttons, BoxIcon icon) {
  const bool error_box = icon == BoxIcon::kStop;
  // The early return answers as if the user had agreed: msgbox_error_yesno gives 1, and so does
  // msgbox_error_retrycancel, which a script reads as Retry. An OK-only box gives 0, the same
  // value it gives when shown. Nothing is composed or logged on this path.
  if (error_box && GetRunMode() == kRunProduct) return ReturnInt(c, buttons == BoxButtons::kOk ? 0 : 1);
  GetVmHost().ComposeFrame();
  std::string text = FormatArgs(c.argc);
  // Written ahead of the box, so the log entry does not wait for the user to answer.
  if (error_box) WriteDebugLog(text);
  BoxAnswer a = ShowScriptBox(text, buttons, icon);
  // OK counts as going on only when there was another button to choose. Pressing OK in
  // msgbox_okcancel gives 1, while in plain msgbox it gives 0; No and Cancel fall through to 0.
  bool goes_on =
      a == BoxAnswer::kYes || a == BoxAnswer::kRetry || (a == BoxAnswer::kOk && buttons != BoxButtons::kOk);
  return ReturnInt(c, goes_on ? 1 : 0);
}

constexpr auto kOk = BoxButtons::kOk, kOkCancel = BoxButtons::kOkCancel, kYesNo = BoxButtons::kYesNo,
               kRetry = BoxButtons::kRetryCancel;
// Of these icons, kStop alone changes more than the picture: ShowValues takes it as the mark of an
// error box.
constexpr auto kPlain = BoxIcon::kNone, kWarn = BoxIcon::kExclamation, kAsk = BoxIcon::kQuestion,
               kStop = BoxIcon::kStop;

int msgbox(TBuiltinCall& c) { return ShowValues(c, kOk, kPlain); }
int msgbox_okcancel(TBuiltinCall& c) { return ShowValues(c, kOkCancel, kPlain); }
int msgbox_yesno(TBuiltinCall& c) { return ShowValues(c, kYesNo, kPlain); }
int msgbox_retrycancel(TBuiltinCall& c) { return ShowValues(c, kRetry, kPlain); }
int msgbox_warning(TBuiltinCall& c) { return ShowValues(c, kOk, kWarn); }
int msgbox_warning_okcancel(TBuiltinCall& c) { return ShowValues(c, kOkCancel, kWarn); }
int msgbox_warning_yesno(TBuiltinCall& c) { return ShowValues(c, kYesNo, kWarn); }
int msgbox_question(TBuiltinCall& c) { return ShowValues(c, kOk, kAsk); }
int msgbox_question_okcancel(TBuiltinCall& c) { return ShowValues(c, kOkCancel, kAsk); }
int msgbox_question_yesno(TBuiltinCall& c) { return ShowValues(c, kYesNo, kAsk); }
int msgbox_question_retrycancel(TBuiltinCall& c) { return ShowValues(c, kRetry, kAsk); }
int msgbox_error(TBuiltinCall& c) { return ShowValues(c, kOk, kStop); }
int msgbox_error_okcancel(TBuiltinCall& c) { return ShowValues(c, kOkCancel, kStop); }
int msgbox_error_yesno(TBuiltinCall& c) { return ShowValues(c, kYesNo, kStop); }
int msgbox_error_retrycancel(TBuiltinCall& c) { return ShowValues(c, kRetry, kStop); }

constexpr auto kN = TBuiltinKind::kNormal;
// The two question_retrycancel names have separate rows but share one handler, so a change to it
// affects both.
constexpr TBuiltinRow kRows[] = {
    {0x4d2d4277, "msgbox", kN, "*", msgbox},
    {0x0d141855, "msgbox_okcancel", kN, "*", msgbox_okcancel},
    {0x693d9729, "msgbox_yesno", kN, "*", msgbox_yesno},
    {0xe218ba5f, "msgbox_retrycancel", kN, "*", msgbox_retrycancel},
    {0xd0f4b51a, "msgbox_warning", kN, "*", msgbox_warning},
    {0xedfd552c, "msgbox_warning_okcancel", kN, "*", msgbox_warning_okcancel},
    {0x8dc0d2cd, "msgbox_warning_yesno", kN, "*", msgbox_warning_yesno},
    {0x67444f84, "msgbox_question", kN, "*", msgbox_question},
    {0x1576ccec, "msgbox_question_okcancel", kN, "*", msgbox_question_okcancel},
    {0x5f7ffd3b, "msgbox_question_yesno", kN, "*", msgbox_question_yesno},
    {0x253982f4, "msgbox_question_retrycancel", kN, "*", msgbox_question_retrycancel},
    {0x6e7f7fb7, "msgbox_question_retrycancel2", kN, "*", msgbox_question_retrycancel},
    {0xdf644f85, "msgbox_error", kN, "*", msgbox_error},
    {0xb5551fdf, "msgbox_error_okcancel", kN, "*", msgbox_error_okcancel},
    {0x65d3b77c, "msgbox_error_yesno", kN, "*", msgbox_error_yesno},
    {0x4020c370, "msgbox_error_retrycancel", kN, "*", msgbox_error_retrycancel},
};

}  // namespace

const TBuiltinFamily kMessageBoxBuiltins{"message boxes", kRows};

}  // namespace sorvin
