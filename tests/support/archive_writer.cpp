/*
 * Lays out an archive in memory as header, table and member data, and can save it to a host file.
 * Members are ordered by name hash first, so the table and the data follow the same order. Offsets
 * are known only once the data is appended, so the table starts as zeros and is filled in
 * afterwards. Each kind of damage is applied at its own step and leaves the other fields as they
 * were.
 */
#include "tests/support/archive_writer.h"

#include <algorithm>
#include <cstdio>

#include "host/crc32.h"

namespace sorvin::test {

size_t ArcRecordSize(ArcVersion v) { return v == ArcVersion::kV1 ? 8 : 12; }

// Writes the low byte first and grows the string when the field runs past its end, so 0x01020304
// becomes 04 03 02 01.
void PutLe32(std::string& bytes, size_t at, uint32_t value) {
  if (bytes.size() < at + 4) bytes.resize(at + 4);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string BuildArchive(ArcVersion version, std::vector<ArcMember> members, const ArcDamage& damage) {
  struct Placed {
    uint32_t hash;
    const ArcMember* member;
    uint32_t offset;
  };
  std::vector<Placed> placed;
  // The pointers refer to the by-value parameter, which must not be resized while placed is in
  // use.
  for (const ArcMember& m : members) placed.push_back({DataFileNameHash(m.name), &m, 0});
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.hash < b.hash; });
  if (damage.reverse_table) std::reverse(placed.begin(), placed.end());

  bool v1 = version == ArcVersion::kV1;
  uint32_t count = static_cast<uint32_t>(placed.size());
  // V1 records hold no size, so one extra record marks where the last member ends. Two members put
  // the first data at 52 in both formats: 28 + 3 * 8 or 28 + 2 * 12.
  size_t records = v1 ? count + 1 : count;
  std::string out(kArcTableOffset + records * ArcRecordSize(version), '\0');
  std::string magic = v1 ? "SorvinArcV1.000" : "SorvinArcV2.000";
  if (damage.wrong_magic) magic[6] = 'X';
  std::copy(magic.begin(), magic.end(), out.begin());
  PutLe32(out, kArcCountOffset, damage.count.value_or(count));

  for (size_t i = 0; i < placed.size(); ++i) {
    // In V1 a gap would be counted into the previous member, whose end is the next offset; V2
    // stores sizes, so there the gap belongs to nobody.
    if (!v1 && i + 1 == placed.size()) out.append(damage.gap_before_last, '\xEE');
    placed[i].offset = static_cast<uint32_t>(out.size());
    out += placed[i].member->data;
  }
  for (size_t i = 0; i < placed.size(); ++i) {
    size_t at = kArcTableOffset + i * ArcRecordSize(version);
    PutLe32(out, at, placed[i].hash);
    PutLe32(out, at + 4, placed[i].offset);
    if (!v1) PutLe32(out, at + 8, static_cast<uint32_t>(placed[i].member->data.size()));
  }
  // Written before the length change below, so the end offset still describes the undamaged
  // archive.
  if (v1) PutLe32(out, kArcTableOffset + count * 8 + 4, static_cast<uint32_t>(out.size()));

  if (damage.length_change > 0) out.append(static_cast<size_t>(damage.length_change), '\0');
  // The minimum keeps a cut longer than the archive from wrapping round; it leaves an empty
  // string.
  if (damage.length_change < 0) out.resize(out.size() - std::min<size_t>(out.size(), -damage.length_change));
  return out;
}

bool WriteArchiveFile(const std::string& host_path, ArcVersion version, std::vector<ArcMember> members,
                      const ArcDamage& damage) {
  std::string bytes = BuildArchive(version, std::move(members), damage);
  std::FILE* f = std::fopen(host_path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The file is closed even after a short write, and a failed close counts as failure because
  // buffered bytes may only be written then.
  return std::fclose(f) == 0 && ok;
}

}  // namespace sorvin::test
