#include "app/pending_steps.h"

namespace sorvin::pending {

void LaunchScriptCompiler() {}
void OpenEditorAtLine() {}
void CopyMessageRecord() {}

void CreateStatusStrip() {}

void PostMenuRequest(int32_t) {}
// Without menu requests none can be in progress.
bool MenuRequestInProgress() { return false; }
// Until the scripts' request handlers exist, a request is taken and then dropped by PostMenuRequest.
bool AcceptMenuRequest(int32_t) { return true; }
int32_t GetMenuRequestInProgress() { return 0; }
// No saving without the save files.
bool IsSaveEnabled() { return false; }

}  // namespace sorvin::pending
