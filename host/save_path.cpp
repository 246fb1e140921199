// Save-data paths, mapped under the development save folder when one is set.
#include <mutex>

#include "host/data_sources.h"
#include "host/file_layer.h"
#include "platform/sjis.h"

namespace sorvin {
namespace {

constexpr size_t kMaxSavePathLength = 511;

// Script-given save names must not reach outside the save folder.
bool StaysInside(std::string_view path) {
  if (path.empty() || path[0] == '\\' || path[0] == '/') return false;
  if (path.size() >= 2 && path[1] == ':') return false;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); i += i < path.size() ? sjis::CharLength(path, i) : 1) {
    if (i < path.size() && path[i] != '\\' && path[i] != '/') continue;
    if (path.substr(start, i - start) == "..") return false;
    start = i + 1;
  }
  return true;
}

}  // namespace

void SetSaveFolder(std::string_view folder) {
  std::lock_guard<std::recursive_mutex> hold(FileLayerLock());
  Layer().save_folder = std::string(folder);
}

std::string ResolveSavePath(std::string_view path) {
  std::lock_guard<std::recursive_mutex> hold(FileLayerLock());
  if (!StaysInside(path)) return std::string();
  const std::string& folder = Layer().save_folder;
  std::string out = folder.empty() ? std::string(path) : folder + "\\" + std::string(path);
  return out.size() > kMaxSavePathLength ? std::string() : out;
}

}  // namespace sorvin
