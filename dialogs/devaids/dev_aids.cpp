/*
 * Connects the developer aids to the message engine and the error reporter through hooks.
 * InstallDeveloperAids stores the editor command and the watch list before it sets the hooks that
 * use them. UninstallDeveloperAidsForTesting takes the hooks and the strip away but leaves both
 * texts stored.
 */
#include "dialogs/devaids/dev_aids.h"

#include "dialogs/devaids/editor_launch.h"
#include "dialogs/devaids/message_record.h"
#include "dialogs/devaids/variable_watch.h"
#include "graphics/text/message_host.h"
#include "host/settings_options.h"
#include "platform/status_strip.h"
#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/errors/script_error_levels.h"
#include "vm/exec/run_mode.h"

namespace sorvin {
namespace {

// The methods share their names with the free functions, so the sorvin:: prefix is needed: without
// it each method would call itself without end.
class DevAidRecordSink : public MessageRecordSink {
 public:
  void AppendMessageRecord(std::string_view text) override { sorvin::AppendMessageRecord(text); }
  void BeginMessageRecord() override { sorvin::BeginMessageRecord(); }
  void ShowScriptPosition() override { sorvin::ShowScriptPosition(); }
};

DevAidRecordSink g_sink;

bool AutoOpenErrorLine() { return GetAutoOpenErrorLine() != 0; }

}  // namespace

void InstallDeveloperAids(const TDevAidSettings& settings) {
  SetEditorCommand(settings.editor_command);
  SetWatchList(settings.watch_list);
  SetMessageRecordSink(&g_sink);
  // The function is handed over, not its present answer, so the option is read when the link asks.
  SetErrorEditorLink({AutoOpenErrorLine, OpenEditorAtLine});
  SetWatchRefresh(UpdateVariableWatch);
}

void CreateStatusStrip() {
  if (GetRunMode() != kRunDevelopment) return;
  CreateStatusStripWindow(
      Jp("ヘルプ -> "
         "バージョン情報で変数のウオッチが可能です　↑この部分にゴミが出るのはデバッグモードでの仕様です。製品"
         "では大丈夫です"));
}

void UninstallDeveloperAidsForTesting() {
  SetMessageRecordSink(nullptr);
  SetErrorEditorLink({});
  SetWatchRefresh(nullptr);
  ResetStatusStripForTesting();
}

}  // namespace sorvin
