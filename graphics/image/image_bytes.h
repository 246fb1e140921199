// The byte-level halves of the image readers: each decodes a whole file held in memory and
// checks every size, count and offset against it. Used by the named readers and by tests.
#pragma once

#include <string>
#include <string_view>

#include "graphics/image/decoded_image.h"

namespace sorvin {

// Result of every PNG read.
enum class TPngResult {
  kDone = 0,
  kNotOpened = 1,
  kNoReadStruct = 2,
  kNoInfoStruct = 3,
  kColourType = 4,
  kBitDepth = 5,
  kInterlace = 6,
  kLibpngError = 7,
};

// Fill `out` (its pages freed first) with kept pages; false when the file gives no page.
bool DecodeBmpBytes(std::string_view bytes, TDecodedImage& out);
TPngResult DecodePngBytes(std::string_view bytes, TDecodedImage& out);

// Caller-owned pages (keep 0) or null. `base_name` receives the difference image's base name
// (at most 259 bytes), empty for a plain picture.
TPage* DecodeQvtBytes(std::string_view bytes, std::string* base_name);
TPage* DecodeQv8Bytes(std::string_view bytes);

// Per-reader parts of ResetImageDecodersForTesting.
void ResetBmpDecoderForTesting();
void ResetPngDecoderForTesting();
void ResetQvDecodersForTesting();

}  // namespace sorvin
