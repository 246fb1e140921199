// The save file "SorvinSavV1.103": a 41952-byte header, the thumbnail (width x height x 3
// bytes, B G R, only when the width is not 0), one 168-byte record per frame 0..d of the main
// thread, the global, thread and stack value records, and the pool. The same record serves the
// snapshot a save point takes and the staging a load checks before anything live changes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vm/values/value.h"

namespace sorvin {

inline constexpr char kSaveMagic[16] = "SorvinSavV1.103";
constexpr size_t kSaveHeaderBytes = 41952;
constexpr size_t kSavedFrameBytes = 168;
constexpr size_t kSaveTitleBytes = 128;
constexpr size_t kSavedSoundBytes = 1688;
constexpr size_t kSavedHistoryBytes = 40000;
constexpr size_t kSavedNameBytes = 128;
// A thumbnail larger than this on either side is no thumbnail the engine made.
constexpr int32_t kMaxThumbnailSide = 1024;

struct TSaveHeader {
  std::string title;  // at most 127 bytes
  int32_t depth = 0;
  int32_t thumb_width = 0, thumb_height = 0;
  std::string sound = std::string(kSavedSoundBytes, '\0');  // the sound channels' record
  int32_t window_open = 0;
  std::string history = std::string(kSavedHistoryBytes, '\0');  // the message history's bytes
};

// Offsets are from the start of the named object's code; targets 0 = none.
struct TSavedFrame {
  std::string name;
  int32_t code_offset = 0, base = 0, top = 0, discard = 0, line = 0;
  int32_t decide = 0, cancel = 0, aux = 0, break_target = 0, return_target = 0;
};

struct TSaveImage {
  TSaveHeader header;
  std::string thumbnail;                                     // thumb_width x thumb_height x 3 bytes, or empty
  std::vector<TSavedFrame> frames;                           // depth + 1 records
  std::vector<TValue> globals, thread_values, stack_values;  // each owns its references
};

void ReleaseImageValues(TSaveImage& image);

// A load's staging: its values go when it does, unless they were moved out.
struct TStagedSave : TSaveImage {
  TStagedSave() = default;
  TStagedSave(const TStagedSave&) = delete;
  TStagedSave& operator=(const TStagedSave&) = delete;
  ~TStagedSave() { ReleaseImageValues(*this); }
};

std::string BuildSaveFile(const TSaveImage& image);

// Everything the file says is checked before it is kept: magic, sizes against what the file
// holds, depth 0..255, names ended within their fields, frame stacks inside the saved stack
// and the stack count equal to the top of frame d, every record and pool image. False with
// the reason; `out` then holds no values.
bool ParseSaveFile(std::string_view bytes, TStagedSave& out, std::string* why = nullptr);

// The code size of an object by name, or -1 when it is not known.
using TCodeSizeLookup = std::function<int32_t(const std::string& name)>;
// Every frame's code offset and restored target lies inside its object's code; the call
// instruction of the save point (frame d) fits. Objects the lookup does not know fail when
// `require_all`, else are left for the load to check.
bool CheckFramesAgainstCode(const TSaveImage& image, const TCodeSizeLookup& code_size, bool require_all,
                            std::string* why = nullptr);

}  // namespace sorvin
