/*
 * Walks a folder tree and indexes its files by a hash of the lower-case CP932 name without the
 * folder part. Entries sit in one list in scan order, and those with equal hashes are chained:
 * first_by_hash gives the position of the first, next_same_hash that of the following one. Links
 * are positions, not pointers, so they stay right while the list grows. A lookup starts with
 * FirstFolderEntry, goes on with NextFolderEntry until null and must compare the stored names,
 * since different names can share a hash.
 */
#include "host/folder_index.h"

#include <cstdio>
#include <set>
#include <utility>

#include "host/crc32.h"
#include "host/data_names.h"
#include "host/message_box.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

bool IsSkippedSubfolder(const std::string& name) {
  return name.back() == '.' || HostNamesEqualIgnoringCase(name, "debuginfo") ||
         HostNamesEqualIgnoringCase(name, "mdb") || name.find("backup") != std::string::npos;
}

std::string FolderForMessage(const std::string& dir) {
  std::optional<std::string> cp = Utf8ToCp932(dir);
  return cp ? *cp : dir;
}

class FolderScanner {
 public:
  explicit FolderScanner(TArchiveSource& source) : source_(source) {}

  void Scan(const std::string& dir) {
    // A link back to an outer folder would otherwise recurse without end.
    auto id = HostDirectoryId(dir);
    if (!id || !visited_.insert(*id).second) return;
    // Taken before the push, this is dir's own position, and it stays right while the recursion
    // below appends more folders.
    uint32_t folder = static_cast<uint32_t>(source_.folders.size());
    source_.folders.push_back(dir);
    for (const HostDirEntry& e : ListHostDirectory(dir)) {
      if (e.name[0] == '.') continue;  // hidden
      if (e.is_dir) {
        if (!IsSkippedSubfolder(e.name)) Scan(JoinHostPath(dir, e.name));
      } else if (e.is_file) {
        AddFile(folder, e.name);
      }
    }
  }

 private:
  void AddFile(uint32_t folder, const std::string& disk_name) {
    std::optional<std::string> name = Utf8ToCp932(disk_name);
    if (!name) {
      // No script text can spell this name, so it cannot be looked up.
      std::fprintf(stderr, "data set %s: skipped file without a CP932 name: %s/%s\n", source_.name.c_str(),
                   source_.folders[folder].c_str(), disk_name.c_str());
      return;
    }
    if (IsIgnoredExtension(*name)) return;
    std::string lower = sjis::ToLower(*name);
    uint32_t hash = Crc32String(lower);
    auto& index = source_.index;
    const auto position = static_cast<uint32_t>(index.size());
    // An existing head is left alone, so the earliest file stays first. With files of one hash at
    // positions 3, 8 and 12, the head stays 3 and the links run 3 to 8 and 8 to 12.
    auto [first, added] = source_.first_by_hash.try_emplace(hash, position);
    if (!added) {
      // Only the entries of the same hash can hold the same name; the walk ends at the chain's tail.
      uint32_t at = first->second;
      for (;;) {
        const TFolderIndexEntry& other = index[at];
        if (sjis::CompareIgnoreCase(other.name, *name) == 0) {
          // When the message returns, the walk goes on to the tail and the file is still added, so
          // a third copy asks twice.
          ShowFatalError(Jp("ファイル[ %s ]が[ %s ]と[ %s ]に存在します"), lower.c_str(),
                         FolderForMessage(source_.folders[other.folder]).c_str(),
                         FolderForMessage(source_.folders[folder]).c_str());
        }
        if (other.next_same_hash == kNoFolderEntry) break;
        at = other.next_same_hash;
      }
      index[at].next_same_hash = position;
    }
    index.push_back({hash, kNoFolderEntry, folder, disk_name, std::move(*name)});
    if (Layer().scan_hook) Layer().scan_hook();
  }

  TArchiveSource& source_;
  std::set<std::pair<uint64_t, uint64_t>> visited_;
};

}  // namespace

void IndexFolder(TArchiveSource& source, const std::string& dir) {
  FolderScanner(source).Scan(dir);
  if (source.index.empty()) source.folders.clear();
}

const TFolderIndexEntry* FirstFolderEntry(const TArchiveSource& source, uint32_t hash) {
  auto it = source.first_by_hash.find(hash);
  return it == source.first_by_hash.end() ? nullptr : &source.index[it->second];
}

const TFolderIndexEntry* NextFolderEntry(const TArchiveSource& source, const TFolderIndexEntry& e) {
  return e.next_same_hash == kNoFolderEntry ? nullptr : &source.index[e.next_same_hash];
}

}  // namespace sorvin
