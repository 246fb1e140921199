// Kept apart from the parser so that only what loads from the data sets links the file layer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/env_file.h"
#include "host/file_layer.h"
#include "platform/exit.h"

namespace sorvin {
namespace {
// 400 reads of at most 511 bytes (plus the CRs dropped before LFs) fit well within this; the rest
// of a larger file would be ignored anyway.
constexpr size_t kMaxEnvBytes = 1 << 20;
}  // namespace

int LoadEnvFile(std::string_view name) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    AtExit(FreeEnvFile);
  }
  std::FILE* f = Ffopen(name, "rb");  // text-mode line ends are handled by the parser
  if (!f) return -1;
  // An archive member comes positioned inside the archive: read only its own bytes, never the
  // members stored after it.
  size_t limit = kMaxEnvBytes;
  int32_t size = GetDataFileSize(name);
  if (size >= 0 && static_cast<size_t>(size) < limit) limit = static_cast<size_t>(size);
  std::string bytes;
  char chunk[4096];
  size_t n;
  while (bytes.size() < limit &&
         (n = std::fread(chunk, 1, std::min(sizeof chunk, limit - bytes.size()), f)) > 0) {
    bytes.append(chunk, n);
  }
  std::fclose(f);
  return LoadEnvFromBytes(bytes);
}

}  // namespace sorvin
