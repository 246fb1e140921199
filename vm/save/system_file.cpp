/*
 * Turns the seen table and the eternal variables into the bytes of the system file and back, and
 * holds the seen table of the process. BuildSystemFile and ParseSystemFile work on bytes and
 * values alone; ReadSystemFile and WriteSystemFile join them to the disk and the live tables. The
 * read has to come before the first write, because a write replaces the whole file with what is
 * live at that moment.
 */
#include "vm/save/system_file.h"

#include <filesystem>
#include <system_error>

#include "host/crc32.h"
#include "host/settings_env.h"
#include "platform/atomic_file.h"
#include "platform/serializer.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "vm/save/save_paths.h"
#include "vm/save/value_pool.h"

namespace sorvin {
namespace {

// The length is given explicitly so that the terminator counts: 15 characters and a zero make the
// 16 magic bytes. With two 4-byte words and 10000 keys of 4 bytes, that is the header's 40024.
constexpr std::string_view kMagic(kSystemMagic, sizeof kSystemMagic);
constexpr size_t kSeenNameMax = 259;

// Filled from the front, with 0 as the mark of a free slot. Keys are not removed one by one, so
// the first 0 ends the used part.
TSeenTable g_seen{};
bool g_read = false;
// A damaged file that could not be moved aside must not be replaced by what this run knows.
bool g_write_blocked = false;

void TransferSeen(Serializer& s, TSeenTable& seen) {
  for (uint32_t& key : seen) s.U32(key);
}

}  // namespace

std::string BuildSystemFile(const TSeenTable& seen, const TVarTable& eternals) {
  ByteWriter records;
  TPoolWriter pool;
  // Records and pool are built first, since the header in front of them states the pool's size.
  for (int32_t k = 0; k < eternals.count; ++k) pool.Add(eternals.items[k], records);
  ByteWriter out;
  Serializer s(out);
  s.Magic(kMagic);
  uint32_t n = static_cast<uint32_t>(eternals.count), pool_size = static_cast<uint32_t>(pool.pool().size());
  s.U32(n);
  s.U32(pool_size);
  // The transfer takes a mutable table because the same code also reads; the copy keeps the
  // caller's table const.
  TSeenTable copy = seen;
  TransferSeen(s, copy);
  out.Bytes(records.bytes());
  out.Bytes(pool.pool());
  return out.Take();
}

TSystemFileRead ParseSystemFile(std::string_view bytes, TSeenTable& seen, std::vector<TValue>& values,
                                std::string* why) {
  auto fail = [&](TSystemFileRead kind, const char* text) {
    // Only a foreign file clears the seen table. A damaged one has already delivered its keys, and
    // they stay.
    if (kind == TSystemFileRead::kForeign) seen.fill(0);
    ReleaseValues(values);
    if (why) *why = text;
    return kind;
  };
  values.clear();
  ByteReader in(bytes);
  Serializer s(in);
  if (bytes.size() < kSystemHeaderBytes || !s.Magic(kMagic))
    return fail(TSystemFileRead::kForeign, "not a system file");
  uint32_t n = 0, pool_size = 0;
  s.U32(n);
  s.U32(pool_size);
  TransferSeen(s, seen);
  // Summed in 64 bits and checked before `n` sizes a vector, so a wild count cannot cause a huge
  // allocation. For 3 records and a 40-byte pool, 3 * 16 + 40 = 88 bytes must follow the header.
  if (!in.Holds(uint64_t{n} * kValueRecordBytes + pool_size))
    return fail(TSystemFileRead::kDamaged, "the records or the pool are cut short");
  std::vector<TFileRecord> records(n);
  for (TFileRecord& r : records) TransferRecord(s, r);
  TPoolReader pool(in.Bytes(pool_size));
  values.reserve(n);
  for (const TFileRecord& r : records) {
    TValue v;
    // Values restored by earlier records are already in `values`, so the failure path releases
    // them.
    if (!pool.Restore(r, kScopeEternal, v)) return fail(TSystemFileRead::kDamaged, pool.why().c_str());
    values.push_back(v);
  }
  return TSystemFileRead::kOk;
}

void ReadSystemFile() {
  if (g_read) return;
  // Set before the attempt, so a missing or damaged file is not tried again.
  g_read = true;
  g_seen.fill(0);
  const std::string path = SaveHostPath(kSystemFileName);
  std::string bytes;
  if (path.empty() || !ReadWholeFile(path, bytes)) return;
  std::vector<TValue> values;
  std::string why;
  if (ParseSystemFile(bytes, g_seen, values, &why) != TSystemFileRead::kOk) {
    std::error_code ec;
    std::filesystem::rename(path, path + ".bad", ec);
    if (ec) g_write_blocked = true;
    ReportSaveProblem(std::string(Jp("エターナルフラグの読み込みに失敗しました")) + " (" + why +
                      (ec ? "; the file is kept and will not be written)" : "; kept as .bad)"));
    return;
  }
  TVarTable& table = EternalVariables();
  FreeVarTable(table);
  InitVarTable(table, static_cast<int32_t>(values.size()) + kTableStep);
  // The table takes over the references `values` held; no count is raised, and nothing here may
  // release them afterwards.
  for (const TValue& v : values) table.items[table.count++] = v;
}

bool WriteSystemFile() {
  if (GetLoadSaveDisableSetting() != 0) return true;
  const TVarTable& eternals = EternalVariables();
  // Written whenever there is something to keep: the seen keys count as much as the variables.
  if (eternals.count == 0 && g_seen[0] == 0) return true;
  // No second report here: the failed move was already reported when the file was read.
  if (g_write_blocked) return false;
  const std::string path = SaveHostPath(kSystemFileName);
  if (!path.empty() && AtomicWriteFile(path, BuildSystemFile(g_seen, eternals))) return true;
  ReportSaveProblem("sorvin_system.snm: the system file could not be written");
  return false;
}

TSeenTable& SeenTable() { return g_seen; }

uint32_t SeenKey(std::string_view name) {
  std::string cut = sjis::Cut(name, kSeenNameMax);
  size_t dot = sjis::FindChar(cut, '.', 0);
  if (dot != sjis::npos) cut.resize(dot);
  return Crc32String(sjis::ToLower(cut));
}

int32_t SeenSet(std::string_view name) {
  const uint32_t key = SeenKey(name);
  // The free slot is tested after the match, so a name that is already present adds no duplicate.
  for (uint32_t& slot : g_seen) {
    if (slot == key) return 0;
    if (slot == 0) {
      slot = key;
      return 0;
    }
  }
  return -1;
}

bool SeenCheck(std::string_view name) {
  const uint32_t key = SeenKey(name);
  for (uint32_t slot : g_seen) {
    if (slot == 0) return false;
    if (slot == key) return true;
  }
  return false;
}

void ForgetSystemFileForTesting() {
  g_read = false;
  g_write_blocked = false;
  g_seen.fill(0);
}

}  // namespace sorvin
