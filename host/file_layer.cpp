// Data-source registration: archives and folders in lookup order, the prefix folder and the
// layer's switches.
#include "host/file_layer.h"

#include <memory>

#include "host/archive_table.h"
#include "host/data_sources.h"
#include "host/folder_index.h"
#include "host/message_box.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

using FileCloser = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

// The first match in registration order wins. The pointer refers to the list's own element, so
// callers change the source in place, and they must hold the lock while they use it.
TArchiveSource* FindSource(std::string_view name) {
  for (TArchiveSource& s : Layer().sources) {
    if (sjis::CompareIgnoreCase(s.name, name) == 0) return &s;
  }
  return nullptr;
}

// The prefix folder first, then the current folder; the path comes back absolute with the
// spelling found on disk.
std::optional<std::string> FindInPrefixOrCurrent(const std::string& host_name,
                                                 bool (*is_kind)(const std::string&)) {
  const std::string& prefix = Layer().prefix;
  for (const std::string& candidate :
       {prefix.empty() ? std::string() : JoinHostPath(prefix, host_name), host_name}) {
    if (candidate.empty()) continue;
    std::optional<std::string> found = ResolveHostPathIgnoringCase(candidate);
    // The kind check keeps the search going past a wrong match: a folder called data.arc in the
    // prefix folder does not hide a data.arc file in the current one.
    if (found && is_kind(*found)) return found;
  }
  return std::nullopt;
}

// Fills the source only after the whole table has been read. A false return leaves it untouched,
// and the caller goes on to look for a folder.
bool LoadArchive(std::string_view name, const std::string& path, TArchiveSource& source) {
  FileCloser file(OpenHostFileForReading(path), &std::fclose);
  std::optional<uint64_t> size = HostFileSize(path);
  if (!file || !size) return false;
  std::vector<TArchiveEntry> entries;
  if (!ReadArchiveTable(file.get(), *size, entries)) {
    file.reset();
    std::string shown(name);
    ShowError(Jp("ファイル[%s]が破損しています。再インストールしてください"), shown.c_str());
    QuitProcess(-1);
  }
  source.entries = std::move(entries);
  source.path = path;
  source.kind = 1;
  source.loaded = true;
  return true;
}

}  // namespace

// Allocated once and not deleted, so threads still running at exit can go on locking it. Being
// recursive, it lets a scan hook look up a file on the same thread.
std::recursive_mutex& FileLayerLock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

FileLayerState& Layer() {
  static auto* state = new FileLayerState;
  return *state;
}

// Name, path, kind and sound_only stay, so the source keeps its place in the search order and
// registering the name again refills it. shrink_to_fit asks for the memory back, which clear alone
// keeps.
void EmptyArchiveSource(TArchiveSource& source) {
  source.entries.clear();
  source.entries.shrink_to_fit();
  source.index.clear();
  source.index.shrink_to_fit();
  source.first_by_hash.clear();
  source.folders.clear();
  source.loaded = false;
}

// For the name data, data.arc is looked for in the prefix folder and then the current one before
// any folder data is considered.
int LoadArchiveSource(std::string_view name, TArchiveSource& source) {
  std::optional<std::string> host_name = EngineToHostPath(name);
  if (!host_name) return -1;
  if (auto arc = FindInPrefixOrCurrent(*host_name + ".arc", IsHostFile)) {
    if (LoadArchive(name, *arc, source)) return 1;
  }
  // IndexFolder appends, so what the source held before has to go first.
  EmptyArchiveSource(source);
  std::optional<std::string> dir = FindInPrefixOrCurrent(*host_name, IsHostDirectory);
  if (!dir) return -1;
  source.path = *dir;
  source.kind = 0;
  IndexFolder(source, *dir);
  return source.index.empty() ? -1 : 0;
}

int RegisterArchiveSource(std::string_view name, bool sound_only) {
  std::lock_guard<std::recursive_mutex> hold(FileLayerLock());
  if (name.empty() || name.size() > kMaxSourceNameLength) return -1;
  if (TArchiveSource* existing = FindSource(name)) {
    // A loaded archive is not read again. A folder never sets loaded, so registering it again
    // empties it and rescans the disk.
    if (existing->kind == 1 && existing->loaded) return 1;
    EmptyArchiveSource(*existing);
    return LoadArchiveSource(name, *existing);
  }
  // A new source joins the list only once it has loaded, so lookups never see a half-built one.
  TArchiveSource fresh;
  fresh.name = std::string(name);
  fresh.sound_only = sound_only;
  int result = LoadArchiveSource(name, fresh);
  // A new source that fails is dropped, whereas a known one that fails to reload stays in the
  // list, empty.
  if (result != -1) Layer().sources.push_back(std::move(fresh));
  return result;
}

bool ReleaseArchiveSource(std::string_view name) {
  std::lock_guard<std::recursive_mutex> hold(FileLayerLock());
  TArchiveSource* source = FindSource(name);
  if (!source) return false;
  EmptyArchiveSource(*source);
  return true;
}

void SetArchivePrefixFolder(std::string_view folder) {
  std::lock_guard<std::recursive_mutex> hold(FileLayerLock());
  std::optional<std::string> host = EngineToHostPath(folder);
  // Stored absolute: lookups from other threads must not depend on the current folder.
  Layer().prefix = host && !host->empty() ? AbsoluteHostPath(*host) : std::string();
}

void AllowPlainFiles(bool allow) {
  std::lock_guard<std::recursive_mutex> hold(FileLayerLock());
  Layer().plain_files = allow;
}

void SetScanProgressHook(ScanProgressHook hook) {
  std::lock_guard<std::recursive_mutex> hold(FileLayerLock());
  Layer().scan_hook = hook;
}

void ResetFileLayerForTesting() {
  std::lock_guard<std::recursive_mutex> hold(FileLayerLock());
  Layer() = FileLayerState{};
}

}  // namespace sorvin
