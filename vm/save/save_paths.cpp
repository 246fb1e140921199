#include "vm/save/save_paths.h"

#include <cstdio>

#include "host/file_layer.h"
#include "platform/files.h"
#include "vm/errors/debug_log.h"

namespace sorvin {

std::string SaveHostPath(std::string_view engine_name) {
  std::string resolved = ResolveSavePath(engine_name);
  if (resolved.empty()) return {};
  return EngineToHostPath(resolved).value_or(std::string());
}

void ReportSaveProblem(std::string_view text) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  WriteDebugLog(text);
}

}  // namespace sorvin
