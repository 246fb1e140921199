#include "dialogs/devaids/editor_probe.h"

#include "platform/files.h"

namespace sorvin {
namespace {

struct TEditorCandidate {
  const char* program;
  const char* line_switch;
};

// Desktop editors of the distribution that take a start line; later entries win.
constexpr TEditorCandidate kEditors[] = {
    {"/usr/bin/gedit", "+%line%"},
    {"/usr/bin/mousepad", "--line=%line%"},
    {"/usr/bin/kate", "--line %line%"},
};

}  // namespace

void ProbeEditor(std::string& setting, const std::string& program, std::string_view command_template) {
  if (IsHostFile(program)) setting = command_template;
}

std::string DetectEditor() {
  std::string command;
  for (const TEditorCandidate& e : kEditors)
    ProbeEditor(command, e.program, std::string(e.program) + " " + e.line_switch + " \"%fn%\"");
  return command;
}

}  // namespace sorvin
