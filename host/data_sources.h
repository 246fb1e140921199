// The file layer's records, shared by its parts (registration, archive table, folder index,
// lookup, disk cache). Every access to the state holds FileLayerLock().
#pragma once

#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/file_layer.h"

namespace sorvin {

// Longest engine name accepted for a lookup (the engine's 260-byte path buffers); longer names
// are refused rather than cut, since a cut name would open a different file.
constexpr size_t kMaxDataNameLength = 259;
constexpr size_t kMaxSourceNameLength = 255;

struct TArchiveEntry {
  uint32_t hash = 0;
  uint32_t offset = 0;  // absolute, within the archive file
  uint32_t size = 0;
};

constexpr uint32_t kNoFolderEntry = 0xFFFFFFFFu;

struct TFolderIndexEntry {
  uint32_t hash = 0;
  uint32_t next_same_hash = kNoFolderEntry;  // the next entry of this hash, in scan order
  uint32_t folder = 0;                       // index into TArchiveSource::folders
  std::string disk_name;                     // the name as on disk (UTF-8)
  std::string name;                          // the same name in CP932, as scripts spell it
};

struct TArchiveSource {
  std::string path;  // absolute host path of the archive file or of the folder
  std::string name;  // registration name, compared ignoring case
  bool sound_only = false;
  int kind = 0;  // 1 archive, 0 folder
  bool loaded = false;
  std::vector<TArchiveEntry> entries;    // sorted by hash
  std::vector<TFolderIndexEntry> index;  // in scan order
  // Hash -> position of its first entry in the index, so a scan and a lookup never walk it all.
  std::unordered_map<uint32_t, uint32_t> first_by_hash;
  std::vector<std::string> folders;  // absolute host paths shared by the index entries
};

struct FileLayerState {
  std::list<TArchiveSource> sources;  // registration order; nodes are never removed
  std::string prefix;                 // absolute host folder, empty when none
  bool plain_files = false;
  std::string cache_folder;  // absolute host folder, empty when none
  bool discard_cache = false;
  std::string save_folder;  // engine path
  ScanProgressHook scan_hook = nullptr;
};

// Re-entrant: registration calls release and load, and a scan's progress hook may look files up.
// It lives until the process ends, so a thread still inside a lookup at exit never meets a
// destroyed lock.
std::recursive_mutex& FileLayerLock();
FileLayerState& Layer();

// Loads the table or index of a source (lock held). 1 archive, 0 folder with files, -1 neither.
int LoadArchiveSource(std::string_view name, TArchiveSource& source);
void EmptyArchiveSource(TArchiveSource& source);

}  // namespace sorvin
