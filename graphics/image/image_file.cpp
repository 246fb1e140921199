/*
 * Finds data files by name and reads their bytes from the host file and offset where they lie.
 * Each public query goes through Find, which answers from a small ring of remembered locations or
 * asks the file layer and overwrites the oldest slot in turn. Reads open and close the host file
 * each time, so no handle stays open between calls.
 */
#include "graphics/image/image_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "host/file_layer.h"
#include "platform/files.h"
#include "platform/sjis.h"

namespace sorvin {
namespace {

struct FoundFile {
  std::string name;
  TDataFileLocation where;
  uint64_t host_size = 0;  // of the file holding it, to notice a file replaced since
};

constexpr size_t kRemembered = 4;
std::array<FoundFile, kRemembered> g_found;
size_t g_next = 0;
ImageLookupObserver g_observer = nullptr;

// A remembered file still in place, or one just looked up; null when it is not found.
const FoundFile* Find(std::string_view name) {
  for (FoundFile& f : g_found) {
    if (f.name.empty() || sjis::CompareIgnoreCase(f.name, name) != 0) continue;
    // Failing to get a size never equals a stored one, so such a file is looked up again.
    if (HostFileSize(f.where.path) == std::optional<uint64_t>(f.host_size)) return &f;
    f = FoundFile{};
  }
  if (g_observer) g_observer(name);
  TDataFileLocation where;
  // A miss is not remembered: each query for a missing name reaches the observer and the file
  // layer again.
  if (!LocateDataFile(name, where)) return nullptr;
  FoundFile& slot = g_found[g_next];
  g_next = (g_next + 1) % kRemembered;
  slot = FoundFile{std::string(name), where, HostFileSize(where.path).value_or(0)};
  // The pointer is into the ring, so it holds only until a later Find reuses or clears the slot.
  return &slot;
}

bool ReadAt(const TDataFileLocation& where, size_t n, std::string& out) {
  std::FILE* file = OpenHostFileForReading(where.path);
  if (!file) return false;
  out.resize(n);
  // A short read counts as failure and leaves `out` empty, never partly filled.
  const bool ok = fseeko(file, static_cast<off_t>(where.offset), SEEK_SET) == 0 &&
                  std::fread(out.data(), 1, n, file) == n;
  std::fclose(file);
  if (!ok) out.clear();
  return ok;
}

}  // namespace

bool ImageFileExists(std::string_view name) { return Find(name) != nullptr; }

bool ReadImageFile(std::string_view name, std::string& out) {
  const FoundFile* f = Find(name);
  // The engine's sizes are 32-bit: a larger file is not read.
  return f && f->where.size <= uint64_t(INT32_MAX) &&
         ReadAt(f->where, static_cast<size_t>(f->where.size), out);
}

bool ReadImageFileHead(std::string_view name, size_t limit, std::string& out) {
  const FoundFile* f = Find(name);
  if (!f) return false;
  // A file that is found but cannot be read still gives true, with `out` empty.
  if (!ReadAt(f->where, static_cast<size_t>(std::min<uint64_t>(f->where.size, limit)), out)) out.clear();
  return true;
}

ImageLookupObserver SetImageLookupObserver(ImageLookupObserver observer) {
  ImageLookupObserver old = g_observer;
  g_observer = observer;
  return old;
}

void ForgetImageFilesForTesting() {
  g_found = {};
  g_next = 0;
}

}  // namespace sorvin
