/*
 * Turns a path into an installed script object: the name is normalized, the list is searched, and
 * the file is read and parsed unless a record with the same file time exists. Scenario sets are
 * mounted only once a name is not found. Restarting the thread goes through an installed callback
 * and is skipped while that is null.
 */
#include "vm/objects/script_loader.h"

#include <string>

#include "host/file_layer.h"
#include "host/message_box.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"

namespace sorvin {
namespace {

// "scenario", then "scenario9" down to "scenario1".
bool g_mounted[10] = {};
RestartCurrentThreadFn g_restart = nullptr;

void MountScenarioSets() {
  for (int k = 0; k < 10; ++k) {
    if (g_mounted[k]) continue;
    std::string name = k == 0 ? "scenario" : "scenario" + std::to_string(10 - k);
    // A set that failed to register stays false and is tried again at the next missing file.
    g_mounted[k] = RegisterArchiveSource(name, false) >= 0;
  }
}

// Checked before the rest of the file is read, so a huge member that is no script object is
// refused at the cost of its first bytes.
bool HasObjectMagic(std::string_view head, uint64_t /*size*/) {
  return head == std::string_view(kObjectMagicPlain, sizeof kObjectMagicPlain) ||
         head == std::string_view(kObjectMagicScrambled, sizeof kObjectMagicScrambled);
}

bool ReadObject(const std::string& name, TParsedObject& parsed) {
  if (!DataFileExists(name)) {
    MountScenarioSets();
    if (!DataFileExists(name)) return false;
  }
  std::string bytes;
  return ReadDataFileIf(name, sizeof kObjectMagicPlain, HasObjectMagic, bytes) &&
         ParseScriptObject(bytes, parsed);
}

}  // namespace

TScriptObject* LoadScriptObject(std::string_view path) {
  std::string name = NormalizeObjectName(path);
  TScriptObject* existing = FindLoadedObject(name);
  uint64_t time = GetDataFileTime(name);
  // Archive members have time 0, so once loaded they compare equal and are reused.
  if (existing && existing->file_time == time) return existing;
  for (;;) {
    TParsedObject parsed;
    if (ReadObject(name, parsed)) {
      // The time is asked again because mounting or a retry may have brought the file in since the
      // first query. Passing the existing record on keeps its address for those who hold it.
      return InstallScriptObject(name, GetDataFileTime(name), std::move(parsed), existing);
    }
    std::string shown(path);
    ShowFatalError(Jp("SorvinObj : ファイル [%s] の読み込みで失敗しました"), shown.c_str());
  }
}

void SetRestartCurrentThread(RestartCurrentThreadFn fn) { g_restart = fn; }

void ExecScriptFile(std::string_view path) {
  TScriptObject* obj = LoadScriptObject(path);
  uint8_t* start = nullptr;
  if (obj->entry < 0) {
    std::string shown(path);
    ReportScriptError(Jp("[%s]実行関数が設定されていません。"), shown.c_str());
  } else {
    start = obj->code + obj->entry;
  }
  if (g_restart) g_restart(start);
}

void ForgetScenarioSetsForTesting() {
  for (bool& m : g_mounted) m = false;
}

}  // namespace sorvin
