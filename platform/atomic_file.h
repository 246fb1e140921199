// Durable whole-file writes: the new bytes go to a temp file beside the target, are synced and
// renamed over it, so a crash or a failed write leaves either the old file or the new one, never
// a torn mix. Paths are host paths (UTF-8).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace sorvin {

// Writes `bytes` as the whole content of `path`, creating missing parent folders. With `sync`,
// the file is fsynced before the rename and the folder after it, so the result survives a power
// loss. False on any failure; the old file (if any) is then untouched and no temp file remains.
bool AtomicWriteFile(const std::filesystem::path& path, std::string_view bytes, bool sync = true);

// Removes the temp files that writes of `path` killed before their rename left beside it. Only
// for callers that know no other write of the path is under way (they hold its lock).
void RemoveStaleTempFiles(const std::filesystem::path& path);

// Reads the whole file into `out`; false (and `out` empty) when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out);

// Test seam: makes the next writes fail at a chosen step. Reset with a default-built value.
struct AtomicWriteFaults {
  int64_t fail_after_bytes = -1;  // the write fails (ENOSPC) once this many bytes are written
  size_t max_chunk = 0;           // nonzero: every write() call takes at most this many bytes
  bool fail_fsync = false;
  bool fail_rename = false;
};
void SetAtomicWriteFaultsForTesting(const AtomicWriteFaults& faults);

}  // namespace sorvin
