// The env file reader on the bytes of a settings file, then every lookup the engine makes of
// its keys: numbers, and texts into buffers of the sizes the engine uses and smaller.
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "host/env_file.h"

using namespace sorvin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    LoadEnvFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const TEnvEntry* e = EnvEntries(); e; e = e->next) {
      GetEnvInt(e->key, 0);
      for (size_t buffer_size : {size_t{0}, size_t{1}, size_t{2}, size_t{16}, size_t{260}, size_t{512}}) {
        char buffer[512];
        std::memset(buffer, 0x55, sizeof buffer);
        GetEnvString(e->key, buffer, buffer_size, "");
        if (buffer_size > 0 && strnlen(buffer, buffer_size) >= buffer_size) __builtin_trap();
      }
    }
  });
  FreeEnvFile();
  return 0;
}
