// Numbered records that scripts hold. Pages and sprites draw their ids from one shared counter, so
// they live in one namespace; other kinds (text files) have a counter of their own; ids start at a fixed
// base, are never 0 and are never handed out twice in a run, so the same start-up sequence gives the same ids
// on every run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace sorvin {

using THandle = uint32_t;

// Hands out the ids of one namespace in order of creation, never 0 and never twice in a run.
class THandleCounter {
 public:
  explicit THandleCounter(THandle first) : first_(first), next_(first) {}
  THandle Next();
  // Test aid: starts again at the base. Only valid when no table holds its records.
  void Reset() { next_ = first_; }

 private:
  THandle first_, next_;
};

// The namespace that pages and sprites share.
THandleCounter& SharedHandles();
// Next id of the shared namespace.
inline THandle AllocateSharedHandle() { return SharedHandles().Next(); }
// Test aid: starts the shared counter again at its base. Only valid when no table holds records.
inline void ResetSharedHandlesForTesting() { SharedHandles().Reset(); }

// Owns its records. Ids grow with creation, so the map's order is the order of creation.
template <class T>
class HandleTable {
 public:
  explicit HandleTable(THandleCounter& ids = SharedHandles()) : ids_(ids) {}
  // Takes ownership and returns the new record's id.
  THandle Insert(std::unique_ptr<T> record) {
    THandle id = ids_.Next();
    records_.emplace(id, std::move(record));
    return id;
  }
  // nullptr for 0, for ids of other tables and for ids already removed.
  T* Find(THandle id) const {
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : it->second.get();
  }
  std::unique_ptr<T> Remove(THandle id) {
    auto it = records_.find(id);
    if (it == records_.end()) return nullptr;
    std::unique_ptr<T> r = std::move(it->second);
    records_.erase(it);
    return r;
  }
  size_t Size() const { return records_.size(); }
  // A snapshot, so that callers may remove records while walking it.
  std::vector<THandle> IdsNewestFirst() const {
    std::vector<THandle> ids;
    ids.reserve(records_.size());
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) ids.push_back(it->first);
    return ids;
  }

 private:
  THandleCounter& ids_;
  std::map<THandle, std::unique_ptr<T>> records_;
};

}  // namespace sorvin
