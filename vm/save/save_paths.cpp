#include "vm/save/save_paths.h"

#include <cstdio>

#include "host/file_layer.h"
#include "platform/files.h"
#include "vm/errors/debug_log.h"

namespace sorvin {

namespace {
// No save name of the mapping starts with it: it cannot stand in a file name there.
constexpr char kChosenMark = '*';
}  // namespace

std::string ChosenSaveName(std::string_view host_path) { return kChosenMark + std::string(host_path); }

std::string SaveHostPath(std::string_view engine_name) {
  if (!engine_name.empty() && engine_name[0] == kChosenMark) return std::string(engine_name.substr(1));
  std::string resolved = ResolveSavePath(engine_name);
  if (resolved.empty()) return {};
  return EngineToHostPath(resolved).value_or(std::string());
}

void ReportSaveProblem(std::string_view text) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  WriteDebugLog(text);
}

}  // namespace sorvin
