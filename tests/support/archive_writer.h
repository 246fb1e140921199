// Writes data-set archives in both formats from (name, bytes) members, with the table sorted by
// name code as the engine expects. Damage options make broken archives for the error paths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvin::test {

enum class ArcVersion { kV1, kV2 };

struct ArcMember {
  std::string name;  // CP932 file name; its folder part (if any) is dropped by the name code
  std::string data;
};

struct ArcDamage {
  bool wrong_magic = false;
  int64_t length_change = 0;      // bytes appended (> 0) or cut from the end (< 0)
  std::optional<uint32_t> count;  // written in place of the real member count
  bool reverse_table = false;     // records in descending name-code order
  uint32_t gap_before_last = 0;   // V2 only: unused bytes before the last member's data

  static ArcDamage WrongMagic() {
    ArcDamage d;
    d.wrong_magic = true;
    return d;
  }
  static ArcDamage LengthChange(int64_t n) {
    ArcDamage d;
    d.length_change = n;
    return d;
  }
  static ArcDamage Count(uint32_t n) {
    ArcDamage d;
    d.count = n;
    return d;
  }
  static ArcDamage ReverseTable() {
    ArcDamage d;
    d.reverse_table = true;
    return d;
  }
  static ArcDamage GapBeforeLast(uint32_t n) {
    ArcDamage d;
    d.gap_before_last = n;
    return d;
  }
};

// Offsets of the table fields, for tests that patch single records.
constexpr size_t kArcCountOffset = 16;
constexpr size_t kArcTableOffset = 28;
size_t ArcRecordSize(ArcVersion v);

std::string BuildArchive(ArcVersion version, std::vector<ArcMember> members, const ArcDamage& damage = {});
bool WriteArchiveFile(const std::string& host_path, ArcVersion version, std::vector<ArcMember> members,
                      const ArcDamage& damage = {});

void PutLe32(std::string& bytes, size_t at, uint32_t value);

}  // namespace sorvin::test
