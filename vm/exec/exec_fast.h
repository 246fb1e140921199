// Slot writes and operand shapes of the dispatch loop's inline forms. Each writer stores exactly
// what its family handler would leave in the slot, so the inline and the general form of an
// instruction cannot be told apart afterwards.
#pragma once

#include <cstdint>
#include <cstring>

#include "vm/ops/opcodes.h"
#include "vm/values/value.h"

namespace sorvin {

constexpr uint16_t kPlainLocalInt = VarFlags(0, 0, kScopeLocal, kTypeInt, 0);
constexpr uint16_t kPlainLocalString = VarFlags(0, 0, kScopeLocal, kTypeString, 0);
constexpr uint16_t kLocalIntElement1 = VarFlags(0, 0, kScopeLocal, kTypeInt, 1);

// The int payload with the upper half of the union cleared, as one store: two overlapping
// stores into the same word make the next instruction's read of it wait.
inline void StoreIntPayload(TValue& s, int32_t n) {
  uint64_t word = static_cast<uint32_t>(n);
  std::memcpy(&s.arr, &word, sizeof word);
}

inline uint16_t RdOp(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// A pushed int temporary; the name field keeps whatever the slot held, as a push never reads it.
inline void WriteIntTemp(TValue& s, int32_t n) {
  s.type = kTypeInt;
  s.scope = kScopeLocal;
  StoreIntPayload(s, n);
}
// An int result in place of an int operand: only the payload changes.
inline void WriteIntPayload(TValue& s, int32_t n) { StoreIntPayload(s, n); }
// A plain local after an assignment: the variable's record with the new int.
inline void WriteLocalInt(TValue& s, uint32_t name, int32_t n) {
  s.name = name;
  s.type = kTypeInt;
  s.scope = kScopeLocal;
  StoreIntPayload(s, n);
}
// A new int record (a string comparison's result replaces its operand outright).
inline void WriteFreshInt(TValue& s, int32_t n) {
  s.name = 0;
  WriteIntTemp(s, n);
}
inline void WriteStringTemp(TValue& s, TRefString* str) {
  s.name = 0;
  s.type = kTypeString;
  s.scope = kScopeLocal;
  s.str = str;
}

}  // namespace sorvin
