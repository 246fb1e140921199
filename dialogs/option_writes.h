// What a dialog's OK stores in the settings store, as an ordered list: the models build it
// (their option variables already changed) and the runner writes it, so tests can see both the
// values and their order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sorvin {

struct TOptionWrite {
  std::string name;
  int32_t value = 0;
  bool is_text = false;
  std::string text;  // CP932, when is_text
};
using TOptionWrites = std::vector<TOptionWrite>;

inline void AddIntWrite(TOptionWrites& w, std::string name, int32_t value) {
  w.push_back({std::move(name), value, false, {}});
}
inline void AddTextWrite(TOptionWrites& w, std::string name, std::string text) {
  w.push_back({std::move(name), 0, true, std::move(text)});
}

// Writes each value under the engine's key, in order.
void StoreOptionWrites(const TOptionWrites& writes);

}  // namespace sorvin
