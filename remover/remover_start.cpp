/*
 * Prepares a run and chooses between the dialog and the removal without questions. RunRemover
 * makes the program's folder current, loads "install.env", takes the lock for the title and only
 * then collects places and settings, since title and settings come from the loaded file. Both ways
 * call the same run_removal closure, which ties RunRemoval to the screen boxes and to one report.
 * The unattended way turns that report into the exit code.
 */
#include "remover/remover_start.h"

#include <unistd.h>

#include <cstdio>

#include "host/callbacks.h"
#include "host/env_file.h"
#include "host/file_layer.h"
#include "host/message_box.h"
#include "platform/boxes.h"
#include "platform/desktop_open.h"
#include "platform/instance_lock.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "platform/window_screen.h"
#include "remover/dialog_windows.h"
#include "remover/install_keys.h"
#include "remover/install_sections.h"
#include "remover/jp_format.h"
#include "remover/main_dialog.h"
#include "remover/removal.h"

namespace sorvin {
namespace {

// The boxes and the confirmation of a real run; with assume_yes the confirmation answers itself.
class ScreenRemovalUi : public RemovalUi {
 public:
  explicit ScreenRemovalUi(const TRemoverOptions& o) : options_(o) {}
  std::optional<bool> Confirm(const std::string& folder) override {
    // This answer always holds a value, so RunRemoval goes on; the flag only decides about the
    // saves.
    if (options_.assume_yes) return options_.delete_user_files;
    return ConfirmRemoval(folder);
  }
  // The text goes in as an argument, so a "%" in a folder name stays an ordinary character.
  void Info(const std::string& text) override { ShowInfo("%s", text.c_str()); }
  void Error(const std::string& text) override { ShowError("%s", text.c_str()); }

 private:
  // Only a reference is kept, so the options must outlive this object; RunRemover's parameter
  // does.
  const TRemoverOptions& options_;
};

// The lock is held until the process ends, as the named mutex was.
InstanceLock g_instance;

}  // namespace

void OpenWithShell(const std::string& install_folder, const std::string& file_cp932) {
  std::string file = sjis::ReplaceChar(file_cp932, '\\', '/');
  // The folder is brought to CP932 so that both halves share one encoding: "docs\readme.txt" under
  // "/opt/game" becomes "/opt/game/docs/readme.txt". A name that begins with "/" is used as it
  // stands.
  if (!file.starts_with("/")) file = Utf8ToCp932(install_folder).value_or(install_folder) + "/" + file;
  if (!OpenWithDesktop(file))
    std::fprintf(stderr, "remover: could not open %s\n", Cp932ToUtf8Lossy(file).c_str());
}

int32_t RunRemover(const TRemoverOptions& options) {
  std::string program = options.program_path.empty() ? OwnProgramPath() : options.program_path;
  std::string folder = HostFolderOf(program);
  // The change of folder comes first because "install.env" is opened by its bare name below.
  if (folder.empty() || ::chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "remover: cannot find the program's own folder\n");
    return -1;
  }
  AllowPlainFiles(true);
  if (!DataFileExists("install.env")) {
    ShowError("%s", Jp("起動に必要なファイルが不足しています。\nインストールの異常終了、起動するフォルダ異常"
                       "、等を確認してください。"));
    return -1;
  }
  LoadEnvFile("install.env");
  ReadInstallEnvSections("install.env");
  SetMainWindowTitleSource(&GetRemovalTitle);
  std::string title = GetRemovalTitle();
  // The title is the lock's name, so uninstallers with different titles can run side by side while
  // a second one for the same title stops here.
  switch (g_instance.Acquire(title)) {
    case TInstanceLockResult::kAcquired:
      break;
    case TInstanceLockResult::kAlreadyRunning:
      ShowBox(BoxRequest{GetInstallTitleBar(), FormatJp("[ %s ] は既に起動中です", title), BoxButtons::kOk,
                         BoxIcon::kStop});
      return 0;
    case TInstanceLockResult::kFailed:
      std::fprintf(stderr, "remover: the single-instance lock could not be taken\n");
      return 0;
  }
  TRemovalPlaces places = FindRemovalPlaces(program);
  TRemovalSettings settings = LoadRemovalSettings();
  ScreenRemovalUi ui(options);
  TRemovalReport report;
  // The closure holds references to the locals above. The dialog is declared after them and so
  // destroyed before them, which keeps the references valid for as long as a button can use them.
  auto run_removal = [&] { return RunRemoval(places, settings, GetInstallSections(), ui, report); };
  if (options.assume_yes) {
    int32_t result = run_removal();
    // RunRemoval returns 0 even when items were left, so the report is checked as well. A result
    // of -1, for example for missing rights, also becomes 1.
    return result == 0 && report.failed.empty() && report.refused.empty() ? 0 : 1;
  }
  TMainDialog dialog(
      {run_removal, [&](const std::string& file) { OpenWithShell(places.install_folder, file); }});
  dialog.Init();
  // Once the dialog was shown the exit code is 0, whether the user removed the program or
  // cancelled; problems were already told in boxes.
  if (ShowMainDialog(dialog)) return 0;
  if (IsDummyVideoDriver()) {
    // Nobody can answer: the dialog takes the choice that does not go on, as the boxes do.
    std::fprintf(stderr, "[%s] %s\n", Cp932ToUtf8Lossy(title).c_str(), "no display: nothing was removed");
    return 0;
  }
  // A dialog that cannot be shown must not be retried for good: say so and stop.
  std::fprintf(stderr, "remover: the main dialog could not be shown\n");
  // The line on standard error comes first, as the box may fail to appear for the same reason as
  // the dialog.
  ShowError("%s", Jp("ダイアログを表示できませんでした。"));
  return -1;
}

}  // namespace sorvin
