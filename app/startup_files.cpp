// Start-up up to the data sets: run mode, settings file, development file, single instance,
// abnormal-end check, data-set registration.
#include <cstdio>
#include <ctime>

#include "app/data_sets.h"
#include "app/dev_file.h"
#include "app/engine_state.h"
#include "app/settings_file_report.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "graphics/pages/debug_output.h"
#include "host/callbacks.h"
#include "host/env_file.h"
#include "host/file_layer.h"
#include "host/main_window.h"
#include "host/message_box.h"
#include "host/settings_env.h"
#include "host/settings_registry.h"
#include "host/system_services.h"
#include "platform/boxes.h"
#include "platform/exit.h"
#include "platform/imgui_dialogs.h"
#include "platform/instance_lock.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/text_encoding.h"
#include "vm/errors/debug_log.h"
#include "vm/exec/run_mode.h"

namespace sorvin {
namespace {

constexpr const char* kSettingsFileName = "sorvin.env";
constexpr size_t kShownValueBuffer = 64;

// Stands for the system's own teardown of the window at process end, so it runs after every
// exit handler of the sequence.
void ReleaseMainWindow() {
  SetMainWindow(nullptr);
  EngineState().main_window.reset();
}

std::string BoxCaption() {
  std::string title = GetMainWindowTitle();
  return title.empty() ? std::string(GetTitleBarSetting()) : title;
}

// The log ends every line itself; a trace's own line end would leave a blank line.
void WriteGraphicsTrace(const char* text) {
  std::string_view line(text);
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  WriteDebugLog(line);
}

}  // namespace

void PointGraphicsTracesAtDebugLog() {
  SetGraphicsDebugSink(GetRunMode() == kRunDevelopment ? WriteGraphicsTrace : nullptr);
}

void StartProcess() {
  AtExit(ReleaseMainWindow);
  AtExit(ExitRestoreScreenSaver);
  InstallTerminationSignals();
  EngineState().discard_cache = 0;
  SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
}

void FindSettingsFile(const std::string& game_folder) {
  // A folder given on the command line is where both attempts look; the current folder counts
  // only when none is given, so a start from inside another game never plays that one.
  const std::string folder = game_folder.empty() ? CurrentHostFolder() : game_folder;
  const bool entered = ChangeCurrentHostFolder(folder);
  for (int attempt = 0; entered && attempt < 2; ++attempt) {
    DecideRunMode();
    if (DataFileExists(kSettingsFileName)) return;
  }
  std::fprintf(stderr, "%s\n", DescribeMissingSettingsFile(folder, kSettingsFileName).c_str());
  ShowError("%s", Jp("起動に必要なファイルが不足しています。\nインストールの異常終了、起動するフォルダ異常、"
                     "等を確認してください。\n"
                     "ショートカットからの起動は作業フォルダの設定をご確認ください。"));
  QuitProcess(-1);
}

void CheckScreenSettings() {
  for (const char* key : {"CLIENT_WIDTH", "CLIENT_HEIGHT"}) {
    // Present but no size: said with its key, before it becomes a window or page that fails.
    if (GetEnvInt(key, 1) >= 1) continue;
    char value[kShownValueBuffer];
    GetEnvString(key, value, sizeof value, "");
    ShowError(Jp("設定ファイルの %s の値 [%s] は使えません。\n1 以上の整数を指定してください。"), key, value);
    QuitProcess(-1);
  }
}

void ReadDevelopmentFolders() {
  LoadEnvFile(kSettingsFileName);
  SetMainWindowTitleSource(BoxCaption);
  PointGraphicsTracesAtDebugLog();
  TEngineState& s = EngineState();
  s.save_folder.clear();
  s.disk_cache_folder.clear();
  if (GetRunMode() != kRunDevelopment) return;
  TDevFolders folders =
      FirstDevReading(DevFileLines(ReadDevFile()), CurrentHostFolder(), KeepDiskCacheByMedium);
  s.save_folder = folders.save_folder;
  s.disk_cache_folder = folders.disk_cache_folder;
  if (!s.save_folder.empty()) SetSaveFolder(s.save_folder);
  if (!s.disk_cache_folder.empty()) SetArchivePrefixFolder(s.disk_cache_folder);
  // A launcher window to notify exists only on the system the games came from.
}

void HoldSingleInstance() {
  static InstanceLock lock;
  switch (lock.Acquire(GetTitleBarSetting())) {
    case TInstanceLockResult::kAcquired:
      return;
    case TInstanceLockResult::kAlreadyRunning:
      ShowBox({GetTitleBarSetting(), Jp("既に起動中です"), BoxButtons::kOk, BoxIcon::kStop});
      QuitProcess(0);
    case TInstanceLockResult::kFailed:
      // Running on unguarded could let two instances write the same saves; say so and stop.
      ShowBox(
          {GetTitleBarSetting(), Jp("多重起動の確認ができませんでした"), BoxButtons::kOk, BoxIcon::kStop});
      QuitProcess(1);
  }
}

void CheckAbnormalEnd() {
  TEngineState& s = EngineState();
  if (ReadEngineRegInt("AbnormalTerminateFlg", 0) != 0 && GetRunMode() == kRunDevelopment) {
    BoxRequest ask{Jp("異常終了の検出"),
                   Jp("前回のプログラム実行時に異常終了が確認されました。\n繰り返し異常終了が確認される場合は"
                      "ＨＤＤキャッシュの破損が考えられます。"
                      "\n\nＨＤＤキャッシュを破棄しますか？（推奨）\n"),
                   BoxButtons::kYesNo, BoxIcon::kExclamation};
    if (ShowBox(ask) == BoxAnswer::kYes) s.discard_cache = 1;
  }
  s.win_stat = ReadEngineRegInt("WinStat", 0);
  WriteRunningFlags();
  AtExit(ClearRunningFlagIfStartFails);
}

namespace {
// The one wait dialog start-up opens ("NAMECACHE") tells the author the data sets are being
// indexed; it is drawn in a small window of its own, since the main window comes later.
class WaitNoticeView : public WaitDialogView {
 public:
  bool Show(const void*, std::string_view) override {
    return ShowWaitNotice(GetTitleBarSetting(),
                          Jp("データセットのファイル一覧を作成しています。しばらくお待ちください。"));
  }
  void Hide() override { HideWaitNotice(); }
};
}  // namespace

void InstallWaitNotice() {
  static WaitNoticeView view;
  SetWaitDialogView(&view);
}

void RegisterDataSetsWithWaitDialog() {
  const bool dev = GetRunMode() == kRunDevelopment;
  if (dev) OpenWaitDialog(nullptr, "NAMECACHE");
  SetDiskCacheFolder(EngineState().disk_cache_folder, EngineState().discard_cache != 0);
  RegisterGameDataSets();
  if (dev) CloseWaitDialog();
  // The system timer already runs at millisecond resolution here.
}

}  // namespace sorvin
