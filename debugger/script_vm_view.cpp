#include "debugger/script_vm_view.h"

#include "vm/exec/script_thread.h"
#include "vm/objects/script_object.h"
#include "vm/values/var_table.h"

namespace sorvin {

int32_t ScriptVmView::ThreadId() {
  TScriptThread* t = CurrentThread();
  return t ? t->id : 0;
}

int32_t ScriptVmView::Depth() {
  TScriptThread* t = CurrentThread();
  return t ? t->depth : 0;
}

bool ScriptVmView::CurrentObject(std::string& name, uint32_t& key) {
  TScriptObject* o = CurrentThread() ? FindCurrentObject() : nullptr;
  if (!o) return false;
  name.assign(o->name, strnlen(o->name, sizeof o->name));
  key = o->name_code;
  return true;
}

TValue* ScriptVmView::FindVariable(uint32_t name) { return FindVariableByHash(name); }

TValue* ScriptVmView::FrameSlot(int32_t index) {
  TScriptThread* t = CurrentThread();
  if (!t || !t->stack.slots) return nullptr;
  const TCallFrame& f = t->frame();
  // The arguments lie below the argument count at base - 1; a count that does not fit the
  // stack (the frame has none) opens nothing below the base.
  int64_t lowest = f.base;
  if (f.base >= 1) {
    const TValue& count = t->stack.slots[f.base - 1];
    lowest = f.base - 1;
    if (count.type == kTypeInt && count.i >= 0 && count.i <= f.base - 1) lowest -= count.i;
  }
  int64_t at = int64_t{f.base} + index;
  if (at < lowest || at >= f.top || at >= t->stack.capacity) return nullptr;
  return &t->stack.slots[at];
}

}  // namespace sorvin
