// The save file reader on any bytes, then the frame check against an object of a fixed code
// size: a file that passes must write out again to a file that passes, and nothing may leak.
#include "fuzz/fuzz_support.h"
#include "vm/save/save_image.h"

using namespace sorvin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int64_t live = LiveValueObjects();
  fuzz::RunInput([&] {
    TStagedSave save;
    if (!ParseSaveFile(std::string_view(reinterpret_cast<const char*>(data), size), save)) return;
    CheckFramesAgainstCode(
        save, [](const std::string& name) { return name == "START.SNO" ? 4096 : -1; }, false);
    TStagedSave again;
    if (!ParseSaveFile(BuildSaveFile(save), again) || again.frames.size() != save.frames.size())
      __builtin_trap();
  });
  if (LiveValueObjects() != live) __builtin_trap();
  return 0;
}
