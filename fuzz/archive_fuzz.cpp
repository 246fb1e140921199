// An archive data set as the engine mounts it: the bytes become "data.arc" in the game folder,
// the set is registered and its members are looked up and read by name.
#include "fuzz/fuzz_support.h"
#include "fuzz/seed_names.h"
#include "host/file_layer.h"

using namespace sorvin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteGameFile("data.arc", std::string_view(reinterpret_cast<const char*>(data), size));
  fuzz::RunInput([] {
    if (RegisterArchiveSource("data", false) != 1) return;
    for (const char* name : fuzz::kArchiveMemberNames) {
      std::string bytes;
      bool read = ReadDataFile(name, bytes);
      TDataFileLocation where;
      if (LocateDataFile(name, where) != read) __builtin_trap();
      if (read && (bytes.size() != where.size || GetDataFileSize(name) != int32_t(bytes.size())))
        __builtin_trap();
    }
  });
  ResetFileLayerForTesting();
  return 0;
}
