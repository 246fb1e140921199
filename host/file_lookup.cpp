// Lookup of a data file by name: the prefix folder, the sources in registration order, and the
// four ways an operation tries a candidate.
#include <algorithm>
#include <limits>

#include "host/crc32.h"
#include "host/data_names.h"
#include "host/data_sources.h"
#include "host/folder_index.h"
#include "host/message_box.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

enum class Op { kOpen, kTime, kSize, kPath };

struct Found {
  TDataFileLocation where;
  std::FILE* file = nullptr;  // kOpen only, owned by the caller
  uint64_t time = 0;          // kTime only
};

bool TryLoose(Op op, const std::string& path, Found& f) {
  switch (op) {
    case Op::kOpen:
      f.file = OpenHostFileForReading(path);
      if (!f.file) return false;
      f.where.size = HostFileSize(path).value_or(0);
      break;
    case Op::kTime: {
      if (!IsHostFile(path)) return false;
      f.time = HostFileTime(path).value_or(0);
      break;
    }
    case Op::kSize: {
      std::optional<uint64_t> size = HostFileSize(path);
      if (!size) return false;
      f.where.size = *size;
      break;
    }
    case Op::kPath:
      if (!IsHostFile(path)) return false;
      break;
  }
  f.where.path = path;
  return true;
}

bool TryMember(Op op, const TArchiveSource& s, const TArchiveEntry& e, Found& f) {
  if (op == Op::kOpen) {
    // An archive that vanished since registration passes the lookup on to the next source.
    f.file = OpenHostFileForReading(s.path);
    if (!f.file) return false;
    if (fseeko(f.file, static_cast<off_t>(e.offset), SEEK_SET) != 0) {
      std::fclose(f.file);
      f.file = nullptr;
      return false;
    }
  }
  f.where = {s.path, e.offset, e.size};
  return true;
}

// The prefix folder and plain files: one path tried as given, with any case on disk.
bool TryOutside(Op op, const std::string& host_name, Found& f) {
  const FileLayerState& layer = Layer();
  std::string path;
  if (!layer.prefix.empty()) {
    path = JoinHostPath(layer.prefix, host_name);
  } else if (layer.plain_files) {
    path = host_name;
  } else {
    return false;
  }
  std::optional<std::string> found = ResolveHostPathIgnoringCase(path);
  return found && TryLoose(op, *found, f);
}

bool TrySources(Op op, std::string_view name, bool sound, Found& f) {
  uint32_t hash = DataFileNameHash(name);
  std::string_view base = LastNameComponent(name);
  for (const TArchiveSource& s : Layer().sources) {
    if (s.kind == 0) {
      if (op == Op::kSize && s.sound_only && !sound) continue;
      for (const TFolderIndexEntry* e = FirstFolderEntry(s, hash); e; e = NextFolderEntry(s, *e)) {
        // The stored name settles hash collisions and gives the spelling on disk.
        if (sjis::CompareIgnoreCase(e->name, base) != 0) continue;
        std::string path = JoinHostPath(s.folders[e->folder], e->disk_name);
        if (op == Op::kPath) {
          f.where.path = path;
          return true;
        }
        if (TryLoose(op, path, f)) return true;
      }
    } else if (op != Op::kTime) {
      auto it = std::lower_bound(s.entries.begin(), s.entries.end(), hash,
                                 [](const TArchiveEntry& e, uint32_t h) { return e.hash < h; });
      if (it != s.entries.end() && it->hash == hash && TryMember(op, s, *it, f)) return true;
    }
  }
  return false;
}

bool Lookup(Op op, std::string_view name, Found& f) {
  std::lock_guard<std::recursive_mutex> hold(FileLayerLock());
  const FileLayerState& layer = Layer();
  if (name.empty() || name.size() > kMaxDataNameLength) return false;
  // Names may come from save files: in the engine they must stay inside the data sets. The
  // uninstaller's plain files keep their folders.
  if (!layer.plain_files && !IsConfinedDataName(name)) return false;
  std::optional<std::string> host_name = EngineToHostPath(name);
  if (!host_name) return false;
  bool sound = IsSoundName(name);
  if (!sound && TryOutside(op, *host_name, f)) return true;
  if ((op == Op::kOpen || op == Op::kPath) && sjis::FindChar(name, '\\') != sjis::npos) return false;
  if (TrySources(op, name, sound, f)) return true;
  return sound && TryOutside(op, *host_name, f);
}

std::FILE* OpenLocated(std::string_view name, TDataFileLocation* where) {
  Found f;
  if (!Lookup(Op::kOpen, name, f)) return nullptr;
  if (where) *where = f.where;
  return f.file;
}

}  // namespace

std::FILE* OpenDataFile(std::string_view name, const char* /*mode*/) { return OpenLocated(name, nullptr); }

bool LocateDataFile(std::string_view name, TDataFileLocation& out) {
  std::FILE* file = OpenLocated(name, &out);
  if (!file) return false;
  std::fclose(file);
  return true;
}

namespace {
// Retry asks again; Cancel ends the program inside the box.
void AskAgainForDataFile(std::string_view name) {
  std::string shown(name);
  ShowFatalError(Jp("Ffopen : ファイル[%s]の読み込みで失敗しました"), shown.c_str());
}
}  // namespace

std::FILE* Ffopen(std::string_view name, const char* mode) {
  for (;;) {
    if (std::FILE* file = OpenDataFile(name, mode)) return file;
    AskAgainForDataFile(name);
  }
}

std::string ReadDataFileAsking(std::string_view name) {
  std::string bytes;
  while (!ReadDataFile(name, bytes)) AskAgainForDataFile(name);
  return bytes;
}

uint64_t GetDataFileTime(std::string_view name) {
  Found f;
  return Lookup(Op::kTime, name, f) ? f.time : 0;
}

int32_t GetDataFileSize(std::string_view name) {
  Found f;
  if (!Lookup(Op::kSize, name, f)) return 0;
  // A loose file too large for the engine's sizes counts as not found rather than negative.
  if (f.where.size > uint64_t(std::numeric_limits<int32_t>::max())) return 0;
  return static_cast<int32_t>(f.where.size);
}

std::string GetDataFilePath(std::string_view name) {
  Found f;
  return Lookup(Op::kPath, name, f) ? f.where.path : std::string();
}

int DataFileExists(std::string_view name) { return GetDataFilePath(name).empty() ? 0 : 1; }

bool ReadDataFile(std::string_view name, std::string& out) { return ReadDataFileIf(name, 0, nullptr, out); }

bool ReadDataFileIf(std::string_view name, size_t head_size, DataFileHeadCheck accept, std::string& out) {
  out.clear();
  TDataFileLocation where;
  std::FILE* file = OpenLocated(name, &where);
  if (!file) return false;
  bool ok = where.size <= uint64_t(std::numeric_limits<int32_t>::max());
  const size_t size = ok ? static_cast<size_t>(where.size) : 0;
  const size_t head = std::min(head_size, size);
  if (ok && accept) {
    out.resize(head);
    ok = std::fread(out.data(), 1, head, file) == head && accept(out, where.size);
  }
  if (ok) {
    out.resize(size);
    ok = std::fread(out.data() + head, 1, size - head, file) == size - head;
  }
  std::fclose(file);
  if (!ok) out.clear();
  return ok;
}

}  // namespace sorvin
