// Sound fixtures made in the test: a RIFF writer for PCM and raw chunk layouts, tones, an Ogg
// Vorbis encoder on libvorbisenc and MS ADPCM through sox. Shared by the tests, the benchmark
// and the fuzz seeds.
#pragma once

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sorvin::test {

inline void PutLe(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// One chunk: id, size (given, or the real one), bytes.
inline std::string RiffChunk(const char* id, const std::string& body, int64_t size = -1) {
  std::string s(id, 4);
  PutLe(s, static_cast<uint32_t>(size < 0 ? body.size() : size), 4);
  return s + body;
}

inline std::string PcmFmtBody(int channels, int rate, int bits, int tag = 1) {
  std::string f;
  PutLe(f, tag, 2);
  PutLe(f, channels, 2);
  PutLe(f, rate, 4);
  PutLe(f, rate * channels * bits / 8, 4);
  PutLe(f, channels * bits / 8, 2);
  PutLe(f, bits, 2);
  return f;
}

inline std::string RiffFile(const std::string& chunks) {
  return "RIFF" + std::string{char(0), char(0), char(0), char(0)} + "WAVE" + chunks;
}

inline std::string PcmWav(int channels, int rate, int bits, const std::string& data) {
  return RiffFile(RiffChunk("fmt ", PcmFmtBody(channels, rate, bits)) + RiffChunk("data", data));
}

// Interleaved 16-bit samples of a sine per channel (amplitude a, frequency hz).
inline std::vector<int16_t> Tone(int channels, int rate, int frames, double hz, double a = 12000) {
  std::vector<int16_t> v;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c)
      v.push_back(static_cast<int16_t>(std::lround(a * std::sin(2 * M_PI * hz * (c + 1) * i / rate))));
  }
  return v;
}

inline std::string Bytes(const std::vector<int16_t>& v) {
  return std::string(reinterpret_cast<const char*>(v.data()), v.size() * 2);
}

// Ogg Vorbis (quality 0.4) of interleaved 16-bit samples.
inline std::string EncodeOgg(const std::vector<int16_t>& pcm, int channels, int rate) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_encode_init_vbr(&vi, channels, rate, 0.4f);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  std::string out;
  ogg_page og;
  auto pages = [&](bool flush) {
    while (flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
      out.append(reinterpret_cast<char*>(og.header), og.header_len);
      out.append(reinterpret_cast<char*>(og.body), og.body_len);
    }
  };
  ogg_packet h1, h2, h3;
  vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  ogg_stream_packetin(&os, &h3);
  pages(true);
  const size_t frames = pcm.size() / channels;
  for (size_t at = 0;; at += 1024) {
    const size_t n = at < frames ? std::min<size_t>(1024, frames - at) : 0;
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buf[c][i] = pcm[(at + i) * channels + c] / 32768.0f;
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        pages(false);
      }
    }
    if (n == 0) break;
  }
  pages(true);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

inline std::string ReadWhole(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Runs sox on a PCM WAV written to `dir`: MS ADPCM when adpcm, else back to 16-bit PCM. Empty
// when sox is missing or fails.
inline std::string Sox(const std::string& dir, const std::string& in_bytes, bool adpcm) {
  const std::string in = dir + "/sox_in.wav", out = dir + "/sox_out.wav";
  std::ofstream(in, std::ios::binary) << in_bytes;
  const std::string cmd = "sox -q '" + in + "' " + (adpcm ? "-e ms-adpcm" : "-e signed-integer -b 16") +
                          " '" + out + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return "";
  return ReadWhole(out);
}

// The bytes of the "data" chunk of a RIFF file (walks chunks as sox writes them, pad bytes too).
inline std::string WavData(const std::string& wav) {
  size_t p = 12;
  while (p + 8 <= wav.size()) {
    uint32_t n;
    std::memcpy(&n, wav.data() + p + 4, 4);
    if (wav.compare(p, 4, "data") == 0) return wav.substr(p + 8, n);
    p += 8 + n + (n & 1);
  }
  return "";
}

}  // namespace sorvin::test
