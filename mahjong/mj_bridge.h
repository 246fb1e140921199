// The bridge between the module's records and the script variables that hold the game state.
// Every mahjong built-in imports all 66 bound variables before its work and exports rows 1-55
// and the 11 result variables after it. Variables are found by name code and scope and are
// never created or retyped: the scripts declare them all before the first mahjong call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "mahjong/mj_module.h"

namespace sorvin {

enum class TMjBindingKind : uint8_t { kInt, kArray };
enum class TMjDirection : uint8_t { kBoth, kImportOnly, kExportOnly };

// One row: the full variable name (with its group), int or int array, and where its elements
// lie in TMjRecords: `rows` blocks of `columns` ints, `stride` bytes apart.
struct TMjVarBinding {
  const char* name;
  TMjBindingKind kind;
  TMjDirection direction;
  size_t offset;
  int32_t columns;
  int32_t rows;
  size_t stride;
  int32_t capacity() const { return columns * rows; }
};

// The 77 rows in bridge order: rows 1-55 both ways, 56-66 import only, R1-R11 export only.
std::span<const TMjVarBinding> MjVarBindings();
// The precomputed name codes, parallel to MjVarBindings.
std::span<const uint32_t> MjVarNameCodes();
// Global for arrays and "@" ints, eternal for "#" ints.
int32_t MjBindingScope(const TMjVarBinding& b);

// A variable that is missing, or not of its row's type (int, int array), shows one error box
// naming it; the field keeps its value on import, nothing is written on export.
void ImportMjInt(const TMjVarBinding& b, uint32_t code, int32_t& field);
void ImportMjArray(const TMjVarBinding& b, uint32_t code, TMjRecords& r);
void ExportMjInt(const TMjVarBinding& b, uint32_t code, int32_t field);
void ExportMjArray(const TMjVarBinding& b, uint32_t code, const TMjRecords& r);

void ImportMjState(TMjModule& m);
void ExportMjState(const TMjModule& m);

// Which built-ins skip the copies: mj_can_kan does not export, mj_get_nanido and
// mj_get_game_speed do neither.
enum class TMjBridgeMode : uint8_t { kImportExport, kImportOnly, kNone };

// The calling pattern of every mahjong built-in, after it has read its arguments: import,
// work (returning the built-in's int result), export.
template <class Work>
int32_t RunWithMjState(TMjModule& m, TMjBridgeMode mode, Work&& work) {
  if (mode != TMjBridgeMode::kNone) ImportMjState(m);
  int32_t result = work(m);
  if (mode == TMjBridgeMode::kImportExport) ExportMjState(m);
  return result;
}

}  // namespace sorvin
