/*
 * Starts the compiler for a dropped source and reports its end as a window message.
 * LaunchScriptCompiler settles the source path first, since the search folder in development mode
 * and the child's working folder both come from it.
 */
#include "dialogs/devaids/script_compiler.h"

#include "dialogs/devaids/host_lookup.h"
#include "host/main_window.h"
#include "host/menu_commands.h"
#include "host/settings_options.h"
#include "platform/process.h"
#include "platform/text_encoding.h"
#include "platform/window_queue.h"
#include "vm/exec/run_mode.h"

namespace sorvin {

std::string FindScriptCompiler(const std::string& folder) {
  for (const char* name : {"SorvinCompile.exe", "SorvinCompile"}) {
    if (auto found = FindHostFileIgnoringCase(JoinHostPath(folder, name))) return *found;
  }
  return {};
}

ChildCommand BuildCompilerCommand(const std::string& program, const std::string& source) {
  ChildCommand command;
  // The switch and the path form one argument, such as "/s/g/my game/A.sns", so a blank in the
  // path does not split it.
  command.argv = {program, "/f", "/t", "/d", "/txt", "/s" + source};
  command.working_folder = FolderOfHostPath(source);
  return command;
}

bool LaunchScriptCompiler() {
  std::optional<std::string> dropped = Cp932ToUtf8(GetDroppedFile());
  if (!dropped || dropped->empty()) return false;
  // Made absolute because the child runs in another folder, and because a bare "A.sns" would give
  // FolderOfHostPath nothing to return.
  std::string source = AbsoluteHostPath(*dropped);
  std::string folder = GetRunMode() == kRunDevelopment ? FolderOfHostPath(source) : CurrentHostFolder();
  std::string program = FindScriptCompiler(folder);
  if (program.empty()) return false;
  Window* window = GetMainWindow();
  return StartChildProcess(BuildCompilerCommand(program, source), [window](int status) {
    // The callback only posts, so the result is handled from the window's message queue and not
    // inside the callback.
    PostMessage(window, status == 0 ? msg::kCompileDone : msg::kCompileFailed);
  });
}

}  // namespace sorvin
