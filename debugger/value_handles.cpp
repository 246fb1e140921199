/*
 * Numbers strings and arrays by keeping a counted copy of each in a table searched from the front,
 * so an object keeps its handle until the table is emptied.
 */
#include "debugger/value_handles.h"

namespace sorvin {
namespace {

const void* ObjectOf(const TValue& v) {
  return v.type == kTypeString ? static_cast<const void*>(v.str) : static_cast<const void*>(v.arr);
}

}  // namespace

uint32_t ValueHandles::Payload(const TValue& v) {
  if (!IsObjectType(v.type)) return v.bits;
  const void* object = ObjectOf(v);
  if (!object) return 0;
  for (const Held& h : held_)
    if (h.value.type == v.type && ObjectOf(h.value) == object) return h.handle;
  // The whole table goes, so the 1025th object starts a table of one.
  if (held_.size() >= kMaxHeld) ReleaseAll();
  // Zero stands for a null object, so a wrapped counter skips it.
  if (next_ == 0) next_ = 1;
  Held h{next_++, TValue()};
  CopyValue(h.value, v);
  held_.push_back(h);
  return h.handle;
}

const TRefString* ValueHandles::FindString(uint32_t handle) const {
  if (handle == 0) return nullptr;
  for (const Held& h : held_)
    if (h.handle == handle) return h.value.type == kTypeString ? h.value.str : nullptr;
  return nullptr;
}

void ValueHandles::ReleaseAll() {
  for (Held& h : held_) ReleaseValue(h.value);
  held_.clear();
}

}  // namespace sorvin
