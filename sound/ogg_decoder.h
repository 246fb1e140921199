// Ogg Vorbis files to interleaved 16-bit PCM on libogg and libvorbis. The decoder reads its
// file (a loose file or an archive member, in place) 4096 bytes at a time, opening and closing
// it for every piece, and follows the loop file and queued pair itself.
#pragma once

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/file_layer.h"
#include "sound/wave_format.h"

namespace sorvin {

struct TOggDecoder {
  vorbis_dsp_state vd{};
  vorbis_block vb{};
  vorbis_info vi{};
  vorbis_comment vc{};
  ogg_sync_state oy{};
  ogg_page og{};
  ogg_stream_state os{};
  ogg_packet op{};
  std::string file_name, loop_file_name, queued_file_name, queued_loop_file_name;
  TDataFileLocation file_path, loop_file_path;
  bool on_loop_file = false;
  std::vector<uint8_t> carry;  // PCM decoded past what the last call could hand out
  uint64_t bytes_read = 0;     // of the current file's bytes
  bool ready = false;          // the library states are set up
  bool end_flag = false;
  bool stopped = false;  // ended with loop off: gives silence from now on
  uint32_t ends = 0;     // ends of a file's data so far
  int32_t loop = 0, queued_loop = 0;
  int32_t channels = 0, rate = 0;  // of the first file: every later file must match

  ~TOggDecoder();
};

// A decoder at the start of the file, its three headers read; null when it cannot be opened.
std::unique_ptr<TOggDecoder> OpenOggDecoder(const std::string& file, const std::string& loop_file,
                                            int32_t loop);
// Reads the three headers of the current file and sets up synthesis: 0, or 1 on failure.
int32_t InitOggDecoder(TOggDecoder& d);
void QueueOggNext(TOggDecoder& d, const std::string& file, const std::string& loop_file, int32_t loop);
// 16-bit PCM of the decoder's channels and rate; -1 without a decoder.
int32_t GetOggWaveFormat(const TOggDecoder* d, TWaveFormat* out);
// At least n bytes unless the data ran out, at most 4n (the rest is carried to the next call).
// n zero bytes after a decoding error or once stopped.
std::vector<uint8_t> DecodeOgg(TOggDecoder& d, uint32_t n);
// The end flag; -1 without a decoder.
int32_t IsOggAtEnd(const TOggDecoder* d);
void FreeOggDecoder(std::unique_ptr<TOggDecoder>& d);

}  // namespace sorvin
