#include "app/editor_probe.h"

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

std::string DetectEditor() {
  std::string command;
  for (const TEditorCandidate& e : kEditors)
    if (IsHostFile(e.program)) command = std::string(e.program) + " " + e.line_switch + " \"%fn%\"";
  return command;
}

}  // namespace sorvin
