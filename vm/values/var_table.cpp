/*
 * Finds, creates and overwrites script variables by scope. Local records map straight to a stack
 * slot; the others go to a table searched linearly by name code, with the instruction's slot
 * operand as a cached index for eternal and global scope. StoreVariable locates or appends the
 * item, releases the old value and moves the new one in. A pointer into a table lasts only until
 * an append makes that table grow.
 */
#include "vm/values/var_table.h"

#include <cstdlib>
#include <cstring>

#include "host/message_box.h"
#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/exec/exec_context.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

TVarTable g_eternal;
TVarTable g_global;

TVarTable* TableOf(int32_t scope) {
  switch (scope) {
    case kScopeEternal:
      return &g_eternal;
    case kScopeGlobal:
      return &g_global;
    case kScopeThread:
      return GetExecContext().thread_vars;
    default:
      return nullptr;
  }
}

int32_t Search(const TVarTable& t, uint32_t name) {
  for (int32_t k = 0; k < t.count; ++k) {
    if (t.items[k].name == name) return k;
  }
  return -1;
}

// Eternal and global lookups try the hint first and write back what a search found.
int32_t FindIndex(const TVarTable& t, int32_t scope, uint32_t name, TSlotOperand slot) {
  // Thread tables differ from thread to thread while the operand sits in code they may share, so
  // an index cached by one could mislead another.
  bool hinted = scope != kScopeThread && slot.present();
  if (hinted) {
    int32_t h = slot.Get();
    if (h >= 0 && h < t.count && t.items[h].name == name) return h;
  }
  int32_t k = Search(t, name);
  // An index above 32767 does not fit the signed operand, so it is not written back and the next
  // lookup searches again.
  if (k >= 0 && hinted && k <= INT16_MAX) slot.Set(static_cast<int16_t>(k));
  return k;
}

TValue* LocalSlot(TSlotOperand slot) {
  const TExecContext& c = GetExecContext();
  // Slots count from the frame's base and may be negative: base 10 with slot -2 reaches index 8,
  // below the base.
  int32_t index = *c.base + (slot.present() ? slot.Get() : 0);
  if (index < 1 || index >= *c.top) {
    ReportScriptError(Jp("ローカル変数の位置[%d]がスタックの範囲外です。"), index - *c.base);
    return nullptr;
  }
  return &c.stack->slots[index];
}

}  // namespace

int16_t TSlotOperand::Get() const {
  int16_t v;
  std::memcpy(&v, field_, sizeof v);
  return v;
}

void TSlotOperand::Set(int16_t v) const { std::memcpy(field_, &v, sizeof v); }

void InitVarTable(TVarTable& t, int32_t capacity) {
  int32_t cap = kTableStep;
  while (cap < capacity) cap += kTableStep;
  t.items = static_cast<TValue*>(CheckedMalloc(sizeof(TValue) * static_cast<size_t>(cap)));
  t.count = 0;
  t.capacity = cap;
}

void ClearVarTable(TVarTable& t) {
  for (int32_t k = 0; k < t.count; ++k) ReleaseValue(t.items[k]);
  t.count = 0;
}

void FreeVarTable(TVarTable& t) {
  ClearVarTable(t);
  std::free(t.items);
  t = TVarTable{};
}

int32_t AppendVariable(TVarTable& t, uint32_t name, int32_t scope) {
  if (!t.items) InitVarTable(t);
  int32_t k = t.count++;
  t.items[k] = TValue{};
  t.items[k].name = name;
  t.items[k].scope = scope;
  // Growing after the append keeps one item free: the 256th entry raises the capacity to 512.
  // Callers get an index because the realloc may move the items.
  if (t.count >= t.capacity) {
    int32_t cap = t.capacity + kTableStep;
    t.items = static_cast<TValue*>(CheckedRealloc(t.items, sizeof(TValue) * static_cast<size_t>(cap)));
    t.capacity = cap;
  }
  return k;
}

TVarTable& EternalVariables() { return g_eternal; }
TVarTable& GlobalVariables() { return g_global; }

TValue* FindVariable(const TValue& rec, TSlotOperand slot) {
  if (rec.scope == kScopeLocal) return LocalSlot(slot);
  TVarTable* t = TableOf(rec.scope);
  if (!t) return nullptr;
  int32_t k = FindIndex(*t, rec.scope, rec.name, slot);
  return k >= 0 ? &t->items[k] : nullptr;
}

TValue* FindVariableByHash(uint32_t name) {
  if (TValue* v = FindGlobalVariableByHash(name)) return v;
  TVarTable* t = GetExecContext().thread_vars;
  if (!t) return nullptr;
  int32_t k = Search(*t, name);
  return k >= 0 ? &t->items[k] : nullptr;
}

TValue* FindGlobalVariableByHash(uint32_t name) {
  for (TVarTable* t : {&g_eternal, &g_global}) {
    int32_t k = Search(*t, name);
    if (k >= 0) return &t->items[k];
  }
  return nullptr;
}

TValue* StoreVariable(const TValue& rec, TSlotOperand slot) {
  TValue* target = nullptr;
  if (rec.scope == kScopeLocal) {
    target = LocalSlot(slot);
  } else if (TVarTable* t = TableOf(rec.scope)) {
    int32_t k = FindIndex(*t, rec.scope, rec.name, slot);
    if (k < 0) {
      k = AppendVariable(*t, rec.name, rec.scope);
      if (rec.scope != kScopeThread && slot.present() && k <= INT16_MAX) slot.Set(static_cast<int16_t>(k));
    }
    target = &t->items[k];
  }
  if (!target) {
    // rec is const, so the reference it carries is dropped through a copy.
    TValue dropped = rec;
    ReleaseValue(dropped);
    return ScratchValue();
  }
  // The incoming record holds its own reference, so if both point at the same object its count
  // drops from 2 to 1 and the object survives.
  ReleaseValue(*target);
  *target = rec;
  return target;
}

}  // namespace sorvin
