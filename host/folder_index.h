// Indexing a folder data set: every file below the folder, by name hash, with its on-disk name.
#pragma once

#include <string>

#include "host/data_sources.h"

namespace sorvin {

// Scans dir (absolute) and its subfolders into the source's index (lock held). Files found twice
// under the same name ask the fatal question; Retry keeps both and the first wins lookups.
void IndexFolder(TArchiveSource& source, const std::string& dir);

// The entries of one name hash in scan order: the first (null when none) and the one after e.
const TFolderIndexEntry* FirstFolderEntry(const TArchiveSource& source, uint32_t hash);
const TFolderIndexEntry* NextFolderEntry(const TArchiveSource& source, const TFolderIndexEntry& e);

}  // namespace sorvin
