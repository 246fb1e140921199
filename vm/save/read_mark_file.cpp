/*
 * Turns the linked list of read marks into one flat run of bytes and back, and connects both to
 * the file on disk. One header routine runs in either direction, so the written and the parsed
 * layout cannot drift apart. Loading happens once per process, and the parsed entries become list
 * records; saving walks the list again from its head.
 */
#include "vm/save/read_mark_file.h"

#include <cstring>

#include "host/settings_env.h"
#include "platform/atomic_file.h"
#include "platform/serializer.h"
#include "vm/objects/script_object.h"
#include "vm/save/save_paths.h"

namespace sorvin {
namespace {

constexpr size_t kNameBytes = 128;
constexpr size_t kUnusedBytes = 12;
bool g_loaded = false;

// Bitmap bytes, rounded up to whole bytes, plus 16: 9 lines give 2 + 16 = 18. The parser checks
// the range of lines first, so the + 7 cannot wrap there.
uint32_t DataSizeFor(uint32_t lines) { return (lines + 7) / 8 + 16; }

// One entry's header in file order; the bitmap follows it.
bool TransferEntryHeader(Serializer& s, std::string& name, uint32_t& data_size, uint32_t& lines) {
  s.Bytes(name, kNameBytes);
  s.U32(data_size);
  s.U32(lines);
  std::string unused(kUnusedBytes, '\0');
  s.Bytes(unused, kUnusedBytes);
  return s.ok();
}

}  // namespace

std::string BuildReadMarkFile(const TReadMark* head) {
  ByteWriter out;
  Serializer s(out);
  for (const TReadMark* m = head; m; m = m->next) {
    // At most 127 bytes are taken, which leaves room in the field for the NUL that
    // ParseReadMarkFile insists on.
    std::string name(m->name, strnlen(m->name, kNameBytes - 1));
    uint32_t data_size = static_cast<uint32_t>(m->data_size), lines = static_cast<uint32_t>(m->line_count);
    TransferEntryHeader(s, name, data_size, lines);
    out.Bytes(std::string_view(reinterpret_cast<const char*>(m->data), data_size));
  }
  return out.Take();
}

std::vector<TReadMarkEntry> ParseReadMarkFile(std::string_view bytes) {
  std::vector<TReadMarkEntry> entries;
  ByteReader in(bytes);
  Serializer s(in);
  while (in.remaining() > 0) {
    std::string name;
    uint32_t data_size = 0, lines = 0;
    if (!TransferEntryHeader(s, name, data_size, lines)) break;
    const size_t end = name.find('\0');
    if (end == std::string::npos || end == 0) break;
    // The range test comes before DataSizeFor, and the size must match exactly, because it alone
    // tells where the next entry starts.
    if (lines == 0 || lines > kMaxObjectLines || data_size != DataSizeFor(lines)) break;
    if (!in.Holds(data_size)) break;
    name.resize(end);
    entries.push_back({std::move(name), lines, std::string(in.Bytes(data_size))});
  }
  return entries;
}

void LoadReadMarks() {
  if (g_loaded) return;
  // Set before the file is read, so a missing or unreadable file is not tried again.
  g_loaded = true;
  const std::string path = SaveHostPath(kReadMarkFileName);
  std::string bytes;
  if (path.empty() || !ReadWholeFile(path, bytes)) return;
  for (const TReadMarkEntry& e : ParseReadMarkFile(bytes)) {
    TReadMark* m = CreateReadMark(e.name, static_cast<int32_t>(e.line_count));
    std::memcpy(m->data, e.bitmap.data(), e.bitmap.size());
  }
}

bool SaveReadMarks() {
  // True also means there was nothing to do; an empty list leaves a file already on disk as it is.
  if (GetLoadSaveDisableSetting() != 0 || !ReadMarkListHead()) return true;
  const std::string path = SaveHostPath(kReadMarkFileName);
  if (!path.empty() && AtomicWriteFile(path, BuildReadMarkFile(ReadMarkListHead()))) return true;
  ReportSaveProblem("sorvin_readmark.snm: the read marks could not be written");
  return false;
}

void ForgetReadMarkFileForTesting() { g_loaded = false; }

}  // namespace sorvin
