// Seeds of the sound readers: PCM and MS ADPCM WAV files and a short Ogg Vorbis file.
#pragma once

#include <string>
#include <vector>

#include "tests/sound/sound_files.h"

namespace sorvin::fuzz {

// Each of the four data blocks is 7 header bytes plus 57 code bytes, which makes the 64 written at
// offset 12 of the format body; change one and the other must follow.
inline std::string AdpcmSeed() {
  std::string fmt = test::PcmFmtBody(1, 22050, 4, 2);
  fmt.replace(12, 2, std::string{char(64), 0});  // block align 64: 7 header bytes, 114 samples
  test::PutLe(fmt, 32, 2);
  test::PutLe(fmt, 114, 2);
  test::PutLe(fmt, 2, 2);
  // The cast turns -256 into 0xFFFFFF00, whose low two bytes are its signed 16-bit form.
  for (int c : {256, 0, 512, -256}) test::PutLe(fmt, static_cast<uint32_t>(c), 2);
  std::string data;
  for (int b = 0; b < 4; ++b) data += std::string{0, 16, 0, 0, 0, 0, 0} + std::string(57, char(0x1F + b));
  return test::RiffFile(test::RiffChunk("fmt ", fmt) + test::RiffChunk("data", data));
}

// In 8-bit PCM 0x80 is the silent midpoint. The third file puts LIST before fmt, so the format is
// not the first chunk met.
inline std::vector<std::string> WavSeeds() {
  const std::string tone = test::Bytes(test::Tone(2, 22050, 600, 440));
  return {test::PcmWav(2, 22050, 16, tone), test::PcmWav(1, 11025, 8, std::string(300, '\x80')),
          test::RiffFile(test::RiffChunk("LIST", "info") +
                         test::RiffChunk("fmt ", test::PcmFmtBody(1, 8000, 16)) +
                         test::RiffChunk("data", tone, 100000)),
          AdpcmSeed()};
}

// Channel count and rate are given to both Tone and EncodeOgg and must agree.
inline std::vector<std::string> OggSeeds() {
  return {test::EncodeOgg(test::Tone(1, 22050, 3000, 440), 1, 22050),
          test::EncodeOgg(test::Tone(2, 44100, 2000, 300), 2, 44100)};
}

}  // namespace sorvin::fuzz
