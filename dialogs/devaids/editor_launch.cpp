/*
 * Turns a script name and line into a running editor. OpenEditorAtLine reduces the name to its
 * base, finds the source on disk when the template asks for one, and starts the argument vector
 * built from the stored template. Names and the template arrive in CP932, while host paths and
 * arguments are UTF-8, so the conversion happens between these steps.
 */
#include "dialogs/devaids/editor_launch.h"

#include <algorithm>
#include <optional>

#include "dialogs/devaids/command_words.h"
#include "dialogs/devaids/host_lookup.h"
#include "host/callbacks.h"
#include "host/file_layer.h"
#include "platform/child_process.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "vm/exec/run_mode.h"

namespace sorvin {
namespace {

std::string g_editor_command;

}  // namespace

void SetEditorCommand(std::string_view command) { g_editor_command = command; }
const std::string& GetEditorCommand() { return g_editor_command; }

std::string ScriptBaseName(std::string_view name) {
  size_t slash = sjis::FindLastChar(name, '/');
  size_t back = sjis::FindLastChar(name, '\\');
  // The later of the two separators counts: "a/b\C.SNO" has them at 1 and 3, so the cut is 3. With
  // one kind missing the other is used, and with neither the cut stays npos.
  size_t cut = slash == sjis::npos ? back : back == sjis::npos ? slash : std::max(slash, back);
  if (cut != sjis::npos) name.remove_prefix(cut + 1);
  // Searched after the folder is gone, so a dot in a folder name cannot shorten the result.
  size_t dot = sjis::FindLastChar(name, '.');
  return std::string(dot == sjis::npos ? name : name.substr(0, dot));
}

std::string FindEditorSource(std::string_view base) {
  std::string object = GetDataFilePath(std::string(base) + ".sno");
  std::optional<std::string> base_utf8 = Cp932ToUtf8(base);
  if (object.empty() || !base_utf8) return {};
  // The sources sit one folder above the compiled objects.
  std::string stem = FolderOfHostPath(FolderOfHostPath(object)) + "/" + *base_utf8;
  if (auto txt = FindHostFileIgnoringCase(stem + ".txt")) return *txt;
  if (auto sns = FindHostFileIgnoringCase(stem + ".sns")) return *sns;
  // With neither file on disk the ".sns" path is still returned, so an empty result is kept for an
  // unknown object or a name that cannot be converted.
  return stem + ".sns";
}

std::vector<std::string> BuildEditorArgv(std::string_view command_template, const std::string& source,
                                         int32_t line) {
  std::vector<std::string> words = SplitCommandWords(Cp932ToUtf8Lossy(command_template));
  SubstituteFirst(words, {{"%fn%", source}, {"%line%", std::to_string(line)}});
  return words;
}

void OpenEditorAtLine(std::string_view name, int32_t line) {
  if (GetRunMode() != kRunDevelopment || g_editor_command.empty()) return;
  std::string base = ScriptBaseName(name);
  RunLeaveFullScreenCallback();
  std::string source;
  // A template without "%fn%" needs no source, so it starts even when none could be found.
  if (sjis::Find(g_editor_command, "%fn%") != sjis::npos) {
    source = FindEditorSource(base);
    if (source.empty()) return;
  }
  ChildCommand command;
  command.argv = BuildEditorArgv(g_editor_command, source, line);
  if (!command.argv.empty()) StartChildProcess(command);
}

}  // namespace sorvin
