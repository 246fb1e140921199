/*
 * Keeps one script position and one message record, both shared by the functions below.
 * ShowScriptPosition has to run before BeginMessageRecord, because the record's heading is made
 * from the remembered position and not from the running code. Before any position is known the
 * heading reads ".sns(0)".
 */
#include "dialogs/devaids/message_record.h"

#include "dialogs/devaids/editor_launch.h"
#include "host/clipboard.h"
#include "host/main_window.h"
#include "platform/sjis.h"
#include "vm/exec/run_mode.h"
#include "vm/exec/script_thread.h"
#include "vm/objects/script_object.h"

namespace sorvin {
namespace {

TScriptPosition g_position;
TMessageRecord g_record;

bool Development() { return GetRunMode() == kRunDevelopment; }

void SetTitle(std::string_view text) {
  if (Window* w = GetMainWindow()) w->SetTitle(text);
}

}  // namespace

void TMessageRecord::Begin(std::string_view name, int32_t line) {
  text_.clear();
  Append(std::string(name) + ".sns(" + std::to_string(line) + ")\n");
}

void TMessageRecord::Append(std::string_view text) {
  // The subtraction cannot wrap, as the text grows only here and never past kCapacity. With 8190
  // bytes held, room is 1: a two-byte character is left out whole, yet a later one-byte text still
  // fits.
  size_t room = kCapacity - text_.size();
  text_.append(text.substr(0, sjis::CutLength(text, room)));
}

void ShowScriptPosition() {
  if (!Development()) return;
  const TScriptObject* object = FindCurrentObject();
  const TCallFrame* frame = CurrentFrame();
  // Without a current object or frame the earlier position and title stay in place.
  if (!object || !frame) return;
  g_position.name = ScriptBaseName(object->name);
  g_position.line = frame->line;
  SetTitle(g_position.name + "(" + std::to_string(g_position.line) + ")");
}

const TScriptPosition& GetScriptPosition() { return g_position; }

void BeginMessageRecord() {
  if (Development()) g_record.Begin(g_position.name, g_position.line);
}

void AppendMessageRecord(std::string_view text) {
  if (Development()) g_record.Append(text);
}

void CopyMessageRecord() {
  if (!Development()) return;
  // The line ends stay in the record, so a second copy without a restart carries them twice; a
  // full record drops them.
  g_record.Append("\r\n\r\n");
  SetClipboardText(g_record.text());
}

const TMessageRecord& GetMessageRecord() { return g_record; }

void ShowExecOutProgress(std::string_view text) {
  if (Development()) SetTitle(text);
}

void ResetMessageRecordForTesting() {
  g_position = TScriptPosition{};
  g_record = TMessageRecord{};
}

}  // namespace sorvin
