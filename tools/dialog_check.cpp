// Opens the main window and one settings dialog over it, for a look on a real (or virtual)
// display: dialog_check voice|volume|speed|font|config [PAGE]|about|support|screen. The dialog
// stays until it is answered; settings go to a temp folder of their own.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dialogs/settings_dialogs.h"
#include "dialogs/voice_setup.h"
#include "host/env_file.h"
#include "host/main_window.h"
#include "host/registry.h"
#include "host/settings_options.h"
#include "platform/settings_store.h"
#include "platform/text_encoding.h"
#include "platform/window_screen.h"

int main(int argc, char** argv) {
  using namespace sorvin;
  // A word that matches none of the names below opens no dialog, and the program prints it with
  // result 0.
  const std::string which = argc > 1 ? argv[1] : "config";
  char root[] = "/tmp/dialog_check_XXXXXX";
  // mkdtemp writes the final name over the X characters, which is why root is a writable array.
  // The settings root is switched before anything is read or written, so the user's own settings
  // stay untouched.
  if (!mkdtemp(root)) return 1;
  SetSettingsRootForTesting(root);
  LoadEnvFromBytes(
      Utf8ToCp932Lossy("APPNAME 星の物語\nVERSION 1.02\nCOPYRIGHT (C)|2024 星の物語制作委員会\n"
                       "URL https://example.org/\nSUPPORTURL https://example.org/support\n"
                       "SUPPORTSTR 受付時間▼平日10時から17時まで\nCTRLKEYDEF 1\nQUICKLOAD_FAILSAFE 1\n"));
  // Stored before the options are loaded and the dialog opens. Text that is not a number gives
  // page 0 through atoi.
  if (argc > 2) WriteRegInt("SORVIN_SYSTEM", "SORVIN_RUNTIME", "CONFIG_LASTPAGE", std::atoi(argv[2]));
  LoadUserOptions();
  const std::string_view names[] = {Jp("あかり"), Jp("ひなた"), Jp("みずき"), Jp("先生"), Jp("店長")};
  SetVoiceSetupNames(names);
  InstallSettingsDialogs();

  std::string error;
  auto window =
      OpenScreenWindow(MainWndProc, ScreenWindowOptions{Jp("表示確認 ウィンドウ"), 800, 600}, &error);
  if (!window) {
    std::fprintf(stderr, "window: %s\n", error.c_str());
    return 1;
  }
  // The window becomes the main one before any message is pumped or dialog opened.
  SetMainWindow(window.get());
  PumpMessages();
  int32_t result = 0;
  if (which == "voice") result = RunVoiceSetupDialog();
  if (which == "volume") result = RunVolumeConfigDialog();
  if (which == "speed") result = RunSpeedConfigDialog();
  if (which == "font") result = RunSelFontDialog();
  if (which == "config") result = RunConfigAllDialog();
  if (which == "about") result = RunAboutDialog();
  if (which == "support") result = RunUserSupportDialog();
  if (which == "screen") result = RunScreenOptionDialog();
  // Printed before the window is destroyed, because the pump after that handles the quit message
  // and may end the program there.
  std::printf("%s: %d\n", which.c_str(), result);
  DestroyWindow(window.get());
  PumpMessages();
  return 0;
}
