// The development archive disk cache: a local copy of each large archive, refreshed when the
// game's archive is newer. The prefix folder points at the cache, so the copy is found first.
#include <cstdio>
#include <string>

#include "host/data_sources.h"
#include "host/file_layer.h"
#include "host/message_box.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

constexpr int kOpenRetries = 20;
constexpr uint32_t kRetryDelayMs = 5;
// Copies keep the original's time; allow for file systems that round it (250 microseconds).
constexpr uint64_t kTimeSlack = 2500;

bool CanOpen(const std::string& path) {
  std::FILE* f = OpenHostFileForReading(path);
  if (f) std::fclose(f);
  return f != nullptr;
}

// A failed copy must not leave an old copy shadowing the newer original.
void CopyOrDrop(const std::string& original, const std::string& copy) {
  std::string folder = copy.substr(0, copy.rfind('/'));
  if (!CreateHostFolders(folder) || !CopyHostFile(original, copy)) RemoveHostFile(copy);
}

}  // namespace

void SetDiskCacheFolder(std::string_view folder, bool discard) {
  std::lock_guard<std::recursive_mutex> hold(FileLayerLock());
  std::optional<std::string> host = EngineToHostPath(folder);
  Layer().cache_folder = host && !host->empty() ? AbsoluteHostPath(*host) : std::string();
  Layer().discard_cache = discard;
}

void CacheArchiveOnDisk(std::string_view name) {
  std::lock_guard<std::recursive_mutex> hold(FileLayerLock());
  const FileLayerState& layer = Layer();
  std::optional<std::string> host_name = EngineToHostPath(name);
  if (layer.cache_folder.empty() || !host_name) return;
  std::string file = *host_name + ".arc";
  std::string original = ResolveHostPathIgnoringCase(file).value_or(AbsoluteHostPath(file));
  std::string copy = JoinHostPath(layer.cache_folder, file);
  std::string shown(name);
  if (layer.discard_cache) RemoveHostFile(copy);
  bool have_copy = IsHostFile(copy);
  if (!CanOpen(original)) {
    if (!have_copy) return;
    // The original may be held briefly by another program (an installer, a packer).
    bool opened = false;
    for (int i = 0; i < kOpenRetries && !opened; ++i) {
      SleepMs(kRetryDelayMs);
      opened = CanOpen(original);
    }
    if (!opened) {
      ShowInfo(Jp("[%s]のオリジナルファイルが開けません。キャッシュを消去します"), shown.c_str());
      RemoveHostFile(copy);
      return;
    }
  }
  uint64_t original_time = HostFileTime(original).value_or(0);
  if (!have_copy) {
    ShowInfo(Jp("[%s]が新規に作成されました。キャッシュします"), shown.c_str());
    CopyOrDrop(original, copy);
  } else if (original_time > HostFileTime(copy).value_or(0) + kTimeSlack) {
    ShowInfo(Jp("[%s]が更新されました。キャッシュします"), shown.c_str());
    CopyOrDrop(original, copy);
  }
}

}  // namespace sorvin
