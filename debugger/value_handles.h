// The 32-bit handles under which strings and arrays are shown to the debugger. A handle holds a
// reference of its own, so the object it names stays alive and unchanged (strings are
// immutable) until the handles are dropped; a handle not in the table names nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "vm/values/value.h"

namespace sorvin {

class ValueHandles {
 public:
  ValueHandles() = default;
  ~ValueHandles() { ReleaseAll(); }
  ValueHandles(const ValueHandles&) = delete;
  ValueHandles& operator=(const ValueHandles&) = delete;

  // The payload the debugger sees: the number itself, or a handle (never 0) for an object;
  // 0 for a null object.
  uint32_t Payload(const TValue& v);
  // The string of a handle given out before, or null.
  const TRefString* FindString(uint32_t handle) const;
  // Drops every reference; handles given out so far name nothing from now on.
  void ReleaseAll();
  size_t size() const { return held_.size(); }

  // More handles than this at once drop the older ones.
  static constexpr size_t kMaxHeld = 1024;

 private:
  struct Held {
    uint32_t handle;
    TValue value;  // owns one reference
  };
  std::vector<Held> held_;
  uint32_t next_ = 1;  // handles are never reused while the engine runs
};

}  // namespace sorvin
