// The uninstaller's reader of "install.env" sections, then every entry through the delete-path
// rules: whatever the bytes, an accepted entry names only folders below the install folder.
#include "fuzz/fuzz_support.h"
#include "remover/file_patterns.h"
#include "remover/install_sections.h"

using namespace sorvin;

namespace {

void CheckEntry(const std::string& entry) {
  auto path = ParseInstallEntry(entry);
  if (!path) return;
  for (const auto& folder : path->folders) {
    if (folder.empty() || folder == "." || folder == ".." || folder.find('/') != std::string::npos)
      __builtin_trap();
  }
  if (path->pattern.empty() || path->pattern == ".." || path->pattern.find('/') != std::string::npos)
    __builtin_trap();
  WildcardMatches(path->pattern, entry);
  WildcardMatches(entry, path->pattern);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    TInstallSections sections;
    std::string unclosed;
    ParseInstallSections(std::string_view(reinterpret_cast<const char*>(data), size), sections, &unclosed);
    for (const auto* list : {&sections.delfiles, &sections.delfiles_user, &sections.ini, &sections.reg}) {
      for (const auto& entry : *list) CheckEntry(entry);
    }
  });
  return 0;
}
