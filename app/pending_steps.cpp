#include "app/pending_steps.h"

namespace sorvin::pending {

void LaunchScriptCompiler() {}
void OpenEditorAtLine() {}
void CopyMessageRecord() {}

void AttachDebugger(std::string_view) {}

void CreateStatusStrip() {}

}  // namespace sorvin::pending
