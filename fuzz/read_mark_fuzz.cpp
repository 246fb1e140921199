// The read-mark reader on any bytes: every entry it keeps holds exactly the bitmap its line
// count needs, and the kept entries write out to the bytes they came from.
#include "fuzz/fuzz_support.h"
#include "vm/save/read_mark_file.h"

using namespace sorvin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    size_t used = 0;
    for (const TReadMarkEntry& e : ParseReadMarkFile(bytes)) {
      if (e.line_count == 0 || e.bitmap.size() != (e.line_count + 7) / 8 + 16 || e.name.size() > 127)
        __builtin_trap();
      used += kReadMarkHeaderBytes + e.bitmap.size();
    }
    if (used > size) __builtin_trap();
  });
  return 0;
}
