// Variable tables and the lookups of the four scopes. Tables only grow (by 256 items, so there
// is always room for one more); items are never removed one by one.
#pragma once

#include <cstdint>

#include "vm/values/value.h"

namespace sorvin {

struct TVarTable {
  TValue* items = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};

constexpr int32_t kTableStep = 256;

// Allocates room for at least `capacity` items (at least 256); the table must be empty.
void InitVarTable(TVarTable& t, int32_t capacity = kTableStep);
// Releases every item's value and frees the storage.
void FreeVarTable(TVarTable& t);
// Releases every item's value; the storage stays for reuse (global table at every run start).
void ClearVarTable(TVarTable& t);
// Appends an int 0 item with the name code and scope; grows the table when it becomes full.
int32_t AppendVariable(TVarTable& t, uint32_t name, int32_t scope);

TVarTable& EternalVariables();
TVarTable& GlobalVariables();

// The signed 16-bit slot operand inside an instruction (unaligned, in writable code), or none.
class TSlotOperand {
 public:
  TSlotOperand() = default;
  explicit TSlotOperand(uint8_t* field) : field_(field) {}
  bool present() const { return field_ != nullptr; }
  int16_t Get() const;
  void Set(int16_t v) const;

 private:
  uint8_t* field_ = nullptr;
};

// By the record's scope and name code (see the lookup rules of each scope). Eternal and global
// lookups rewrite the slot hint when they had to search. Local scope answers the frame slot at
// base + slot, which must lie in 1 .. top-1; outside it the error is reported and none returned.
TValue* FindVariable(const TValue& rec, TSlotOperand slot);
// Eternal, then global, then the current thread's table, each from item 0.
TValue* FindVariableByHash(uint32_t name);
// Eternal, then global.
TValue* FindGlobalVariableByHash(uint32_t name);
// Finds or creates the variable and moves the record in (the caller's reference passes to the
// variable; its old value is released). A local slot outside the frame is reported, the
// record released and a scratch record returned, so a bad operand never frees a live value.
TValue* StoreVariable(const TValue& rec, TSlotOperand slot);

}  // namespace sorvin
