// The file layer: data sets (archives or folders) searched in registration order, the prefix
// folder, the archive disk cache and the save-path mapping. Names are CP932 engine names with
// "\" as the folder separator; they are mapped to host paths only inside the layer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace sorvin {

// 1 archive, 0 folder with at least one indexed file, -1 neither (nothing added).
int RegisterArchiveSource(std::string_view name, bool sound_only);
// Empties the first source of that name (ignoring case); false when there is none.
bool ReleaseArchiveSource(std::string_view name);
void SetArchivePrefixFolder(std::string_view folder);
// The uninstaller accepts loose files outside any data set.
void AllowPlainFiles(bool allow);

// Called once per indexed file during a folder scan (the window pumps its messages there).
// No-op until set; runs with the layer's lock held, so it must not register or release sources.
using ScanProgressHook = void (*)();
void SetScanProgressHook(ScanProgressHook hook);

// Data files are always opened read-only in binary mode, whatever mode a caller passes: the
// game's archives and folders are never written through this layer.
// Opens a data file; asks Retry/Cancel until it opens (Cancel ends the program). Never null.
// Main thread only: other threads use OpenDataFile or LocateDataFile and report to it.
std::FILE* Ffopen(std::string_view name, const char* mode);
// Lookup without asking; null when not found. An archive member comes positioned at its start.
std::FILE* OpenDataFile(std::string_view name, const char* mode);

// Where a data file's bytes lie: a loose file (offset 0, its length) or an archive member.
struct TDataFileLocation {
  std::string path;  // absolute host path
  uint64_t offset = 0;
  uint64_t size = 0;
};
// The lookup of OpenDataFile without keeping the file open; false when not found. Lets a reader
// on another thread reopen the bytes itself and stay within the member.
bool LocateDataFile(std::string_view name, TDataFileLocation& out);
uint64_t GetDataFileTime(std::string_view name);
int32_t GetDataFileSize(std::string_view name);
// Host path to open for the name (the archive's path for a member); empty when not found.
std::string GetDataFilePath(std::string_view name);
int DataFileExists(std::string_view name);

// Reads a whole data file (exactly the member's bytes) through the lookup; false when it is not
// found or cannot be read in full.
bool ReadDataFile(std::string_view name, std::string& out);
// ReadDataFile that asks Retry/Cancel as Ffopen does until the file is read. Main thread only.
std::string ReadDataFileAsking(std::string_view name);
// The same, once the first head_size bytes (fewer when the file is shorter) and the file's size
// have passed `accept`: a file that fails its header check costs its header to read, whatever
// size its archive gives it. False (and `out` empty) also when it is refused.
using DataFileHeadCheck = bool (*)(std::string_view head, uint64_t size);
bool ReadDataFileIf(std::string_view name, size_t head_size, DataFileHeadCheck accept, std::string& out);

// Development start-up: copies an archive into the disk-cache folder when it is new or newer.
void SetDiskCacheFolder(std::string_view folder, bool discard);
void CacheArchiveOnDisk(std::string_view name);

// Save-data paths under the development save folder when one is set. Engine paths (CP932, "\").
// A path that is absolute or climbs with ".." is refused: the result is then empty.
void SetSaveFolder(std::string_view folder);
std::string ResolveSavePath(std::string_view path);

// Test aid: forgets every source and setting of the layer.
void ResetFileLayerForTesting();

}  // namespace sorvin
