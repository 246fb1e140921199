// The Ogg Vorbis decoder on the bytes of one file, found through a folder data set as the
// streams find it, decoded to its end (looping once through a queued copy of itself).
#include "fuzz/fuzz_support.h"
#include "host/file_layer.h"
#include "sound/ogg_decoder.h"

using namespace sorvin;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitFuzzProcess();
  fuzz::WriteGameFile("data/f.ogg", "x");
  RegisterArchiveSource("data", false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteGameFile("data/f.ogg", std::string_view(reinterpret_cast<const char*>(data), size));
  fuzz::RunInput([] {
    std::unique_ptr<TOggDecoder> d = OpenOggDecoder("f.ogg", "", 0);
    if (!d) return;
    QueueOggNext(*d, "f.ogg", "", 0);
    // Every call gives at most four times what it was asked, and finite data must end (a
    // decoder that never stops shows as a time-out).
    while (!d->stopped || !d->carry.empty()) {
      if (DecodeOgg(*d, 4096).size() > 4 * 4096) __builtin_trap();
    }
  });
  return 0;
}
