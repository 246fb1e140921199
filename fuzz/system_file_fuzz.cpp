// The system file reader on any bytes: whatever loads must write out again and read back the
// same, and nothing may leak.
#include "fuzz/fuzz_support.h"
#include "vm/save/system_file.h"
#include "vm/save/value_pool.h"

using namespace sorvin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int64_t live = LiveValueObjects();
  fuzz::RunInput([&] {
    TSeenTable seen{};
    std::vector<TValue> values;
    if (ParseSystemFile(std::string_view(reinterpret_cast<const char*>(data), size), seen, values) ==
        TSystemFileRead::kOk) {
      TVarTable table;
      InitVarTable(table, static_cast<int32_t>(values.size()));
      for (const TValue& v : values) table.items[table.count++] = v;
      const std::string again = BuildSystemFile(seen, table);
      std::vector<TValue> back;
      TSeenTable seen_back{};
      if (ParseSystemFile(again, seen_back, back) != TSystemFileRead::kOk || back.size() != values.size() ||
          seen_back != seen)
        __builtin_trap();
      ReleaseValues(back);
      FreeVarTable(table);
    }
  });
  if (LiveValueObjects() != live) __builtin_trap();
  return 0;
}
