// The scripts' reach to the desktop: wallpaper, dropped files, web addresses, extra data sets,
// the settings dialogs and the text-entry dialog.
#include <string>

#include "host/callbacks.h"
#include "host/file_layer.h"
#include "host/main_window.h"
#include "host/settings_env.h"
#include "host/settings_links.h"
#include "host/settings_options.h"
#include "host/system_services.h"
#include "platform/desktop_open.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "platform/text_entry.h"
#include "vm/dispatch/builtin_families.h"

namespace sorvin {
namespace {

// "data\\voice2.arc" names the data set "voice2".
std::string DataSetName(std::string_view path) {
  // In Shift-JIS the second byte of a character can equal a backslash, so the search has to go by
  // characters and not by bytes.
  size_t slash = sjis::FindLastChar(path, '\\');
  size_t other = sjis::FindLastChar(path, '/');
  // Both kinds of slash may occur in one path; the later one ends the directory part.
  if (other != sjis::npos && (slash == sjis::npos || other > slash)) slash = other;
  if (slash != sjis::npos) path.remove_prefix(slash + 1);
  size_t dot = sjis::FindLastChar(path, '.');
  // Only the last extension goes, so "a.b.arc" gives "a.b"; a name without a dot stays whole.
  return std::string(path.substr(0, dot));
}

int set_wallpaper(TBuiltinCall& c) {
  int32_t style = ArgInt(c, 1);
  // Styles 1 and 2 pass through, and any other number becomes 0.
  return ReturnInt(c, SetDesktopWallpaper(ArgString(c, 0), style == 1 || style == 2 ? style : 0));
}

// The mode is stored even when there is no main window. Switching on forgets the file dropped
// earlier, so a script does not take an old drop for a new one; switching off does not clear it
// here.
int drop_accept(TBuiltinCall& c) {
  int32_t mode = ArgInt(c, 0);
  SetDropMode(mode);
  if (Window* w = GetMainWindow()) w->AcceptDroppedFiles(mode != 0);
  if (mode != 0) ClearDroppedFile();
  return ReturnInt(c, 0);
}

int drop_file_get(TBuiltinCall& c) { return ReturnString(c, GetDroppedFile()); }

// The scheme is always put in front, as the scripts were written for; the address reaches the
// opener as one argument, never through a shell.
int open_url(TBuiltinCall& c) {
  std::string url = sjis::Cut("http://" + std::string(ArgString(c, 0)), 511);
  RunLeaveFullScreenCallback();
  // Script strings are CP932 while the opener is given UTF-8. The cut above counts the 7 bytes of
  // the scheme, which leaves 504 for the address.
  OpenWithDesktop(Cp932ToUtf8Lossy(url));
  return ReturnInt(c, 0);
}

// Mounting and releasing reduce the path in the same way, so a set mounted as "data\\voice2.arc"
// can be released as "voice2".
int archive_mount(TBuiltinCall& c) {
  RegisterArchiveSource(DataSetName(ArgString(c, 0)), false);
  return ReturnInt(c, 0);
}

int archive_release(TBuiltinCall& c) {
  ReleaseArchiveSource(DataSetName(ArgString(c, 0)));
  return ReturnInt(c, 0);
}

// The dialog link may be unset; then nothing opens and the script still gets 0. speed_config works
// the same way.
int volume_config(TBuiltinCall& c) {
  if (auto run = GetSettingsLinks().run_volume_dialog) run();
  return ReturnInt(c, 0);
}

int speed_config(TBuiltinCall& c) {
  if (auto run = GetSettingsLinks().run_speed_dialog) run();
  return ReturnInt(c, 0);
}

int enter_string(TBuiltinCall& c) {
  TextEntryRequest r;
  r.caption = GetTitleBarSetting();
  r.prompt = sjis::Cut(ArgString(c, 0), 511);
  // The second argument is optional, and without it the request keeps its own default text.
  if (c.argc > 1) r.default_text = sjis::Cut(ArgString(c, 1), 511);
  RunPreDialogCallback();
  return ReturnString(c, RunTextEntry(r));
}

constexpr auto kN = TBuiltinKind::kNormal;
constexpr TBuiltinRow kRows[] = {
    {0x4afc6e20, "set_wallpaper", kN, "si", set_wallpaper},
    {0x42d7c922, "drop_accept", kN, "i", drop_accept},
    {0xc32e286f, "drop_file_get", kN, "", drop_file_get},
    {0xdaca10af, "open_url", kN, "s", open_url},
    {0x4fac462c, "archive_mount", kN, "s", archive_mount},
    {0xf4bb403d, "archive_release", kN, "s", archive_release},
    {0x978047db, "volume_config", kN, "", volume_config},
    {0xe90e0a19, "speed_config", kN, "", speed_config},
    {0x7f01f772, "enter_string", kN, "s[s*", enter_string},
};

}  // namespace

const TBuiltinFamily kDesktopBuiltins{"desktop", kRows};

}  // namespace sorvin
