// The system file "savedata\sorvin_system.snm": a 40024-byte header (magic, eternal count, pool
// size, the seen table of 10000 keys), then one record per eternal variable, then the pool.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vm/values/value.h"
#include "vm/values/var_table.h"

namespace sorvin {

inline constexpr char kSystemMagic[16] = "SorvinSysV1.100";
constexpr int32_t kSeenSlots = 10000;
constexpr size_t kSystemHeaderBytes = 40024;
using TSeenTable = std::array<uint32_t, kSeenSlots>;

// The file's bytes for the seen table and the eternal values in table order.
std::string BuildSystemFile(const TSeenTable& seen, const TVarTable& eternals);

enum class TSystemFileRead {
  kOk,
  kForeign,  // too short for the header, or another magic: the seen table reads as zeros
  kDamaged,  // our header, a body that does not hold together: the seen table is kept
};
// Checks everything before anything is kept: on kOk `values` holds the eternal values (scope
// eternal, owned by the caller); otherwise it is empty and `why` says what was wrong.
TSystemFileRead ParseSystemFile(std::string_view bytes, TSeenTable& seen, std::vector<TValue>& values,
                                std::string* why = nullptr);

// The live side, once per process: reads the file into the eternal table (which must be empty)
// and the seen table. A file that exists but does not load is moved aside to ".bad" before
// anything could overwrite it; when that fails the file is never written by this process.
void ReadSystemFile();
// Writes the seen table and the eternal variables (not under LOADSAVEDISABLE, nor when there
// is nothing to keep). False when a write was due and failed.
bool WriteSystemFile();

TSeenTable& SeenTable();
// The seen key of a name: the text before its first ".", lower-cased, as a name code.
uint32_t SeenKey(std::string_view name);
// 0, or -1 when every slot holds another key.
int32_t SeenSet(std::string_view name);
bool SeenCheck(std::string_view name);

// Test aid: the next ReadSystemFile reads again, with an empty seen table.
void ForgetSystemFileForTesting();

}  // namespace sorvin
