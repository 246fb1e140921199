// Sound decoding and mixing. "x_plain" is our time over a plain libvorbis decode loop of the
// same minute of Ogg Vorbis in memory, timed in the same run (1 is as fast; the target is at
// most 1.05). "x_realtime" is the time over the minute (decoding) or the second (mixing) of
// sound it makes: the mixer's target is under 0.01, one percent of a core.
#include <benchmark/benchmark.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "host/file_layer.h"
#include "platform/audio/audio_mixer.h"
#include "sound/ogg_decoder.h"
#include "sound/stream_work.h"
#include "tests/sound/sound_files.h"
#include "tests/support/temp_folder.h"

namespace sorvin {
namespace {

struct Fixture {
  test::TempFolder folder;
  std::string ogg;
  bool have_adpcm = false;
  Fixture() {
    // Two voices with a slow vibrato, so the encoder meets something like music.
    std::vector<int16_t> pcm;
    const int frames = 44100 * 60;
    pcm.reserve(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
      const double t = double(i) / 44100;
      const double v = 9000 * std::sin(2 * M_PI * (220 + 3 * std::sin(2 * M_PI * 5 * t)) * t) +
                       5000 * std::sin(2 * M_PI * 331 * t) * std::sin(2 * M_PI * 0.25 * t);
      pcm.push_back(static_cast<int16_t>(v));
      pcm.push_back(static_cast<int16_t>(v * 0.8));
    }
    ogg = test::EncodeOgg(pcm, 2, 44100);
    folder.Write("data/minute.ogg", ogg);
    std::vector<int16_t> half;
    for (size_t i = 0; i < pcm.size(); i += 4) half.insert(half.end(), {pcm[i], pcm[i + 1]});
    const std::string adpcm =
        test::Sox(folder.path().string(), test::PcmWav(2, 22050, 16, test::Bytes(half)), true);
    have_adpcm = !adpcm.empty();
    if (have_adpcm) folder.Write("data/minute.wav", adpcm);
    std::filesystem::current_path(folder.path());
    RegisterArchiveSource("data", false);
  }
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

double SecondsOf(const std::function<void()>& fn) {
  const auto t0 = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The reference: libogg and libvorbis over the file in memory, the same float to 16-bit step.
size_t PlainVorbisDecode(const std::string& file) {
  ogg_sync_state oy;
  ogg_stream_state os;
  ogg_page og;
  ogg_packet op;
  vorbis_info vi;
  vorbis_comment vc;
  vorbis_dsp_state vd;
  vorbis_block vb;
  ogg_sync_init(&oy);
  char* buf = ogg_sync_buffer(&oy, static_cast<long>(file.size()));
  std::memcpy(buf, file.data(), file.size());
  ogg_sync_wrote(&oy, static_cast<long>(file.size()));
  vorbis_info_init(&vi);
  vorbis_comment_init(&vc);
  bool stream = false, synth = false;
  int headers = 0;
  size_t out = 0;
  std::vector<int16_t> pcm_out(8192);
  while (ogg_sync_pageout(&oy, &og) == 1) {
    if (!stream) ogg_stream_init(&os, ogg_page_serialno(&og)), stream = true;
    ogg_stream_pagein(&os, &og);
    while (ogg_stream_packetout(&os, &op) == 1) {
      if (headers < 3) {
        vorbis_synthesis_headerin(&vi, &vc, &op);
        if (++headers == 3) vorbis_synthesis_init(&vd, &vi), vorbis_block_init(&vd, &vb), synth = true;
        continue;
      }
      if (vorbis_synthesis(&vb, &op) == 0) vorbis_synthesis_blockin(&vd, &vb);
      float** pcm;
      int n;
      while ((n = vorbis_synthesis_pcmout(&vd, &pcm)) > 0) {
        n = std::min(n, 4096 / vi.channels);
        for (int i = 0; i < n; ++i)
          for (int c = 0; c < vi.channels; ++c)
            pcm_out[i * vi.channels + c] =
                static_cast<int16_t>(std::clamp(std::trunc(pcm[c][i] * 32767.0f), -32768.0f, 32767.0f));
        benchmark::DoNotOptimize(pcm_out.data());
        out += size_t(n) * vi.channels * 2;
        vorbis_synthesis_read(&vd, n);
      }
    }
  }
  if (synth) vorbis_block_clear(&vb), vorbis_dsp_clear(&vd);
  if (stream) ogg_stream_clear(&os);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  ogg_sync_clear(&oy);
  return out;
}

size_t OursOgg() {
  std::unique_ptr<TOggDecoder> d = OpenOggDecoder("minute.ogg", "", 0);
  size_t out = 0;
  while (d && (!d->stopped || !d->carry.empty())) out += DecodeOgg(*d, 35280).size();
  return out;
}

size_t OursAdpcm() {
  TSoundStream s;
  if (OpenWaveStream(s, "minute.wav", s.file_path) != 0) return 0;
  size_t out = 0;
  while (!s.end_time.Has()) out += ReadWaveChunks(s, 1).size();
  return out;
}

// Alternates ours and the plain loop, keeping the fastest of each.
void Compare(benchmark::State& state, size_t (*ours)(), double sound_seconds) {
  const Fixture& f = TheFixture();
  double best = 1e30, plain = 1e30;
  size_t bytes = 0;
  for (auto _ : state) {
    best = std::min(best, SecondsOf([&] { bytes = ours(); }));
    state.PauseTiming();
    plain = std::min(plain, SecondsOf([&] { benchmark::DoNotOptimize(PlainVorbisDecode(f.ogg)); }));
    state.ResumeTiming();
  }
  if (bytes == 0) state.SkipWithError("nothing decoded (sox missing?)");
  state.counters["x_plain"] = best / plain;
  state.counters["x_realtime"] = best / sound_seconds;
}

void BM_OggMinute(benchmark::State& state) { Compare(state, OursOgg, 60); }
void BM_MsAdpcmMinute(benchmark::State& state) { Compare(state, OursAdpcm, 60); }

// 16 playing buffers, four of them at 22050 Hz mono (resampled), into one second of output.
void BM_Mix16Streams(benchmark::State& state) {
  AudioMixer mixer(44100, 2);
  const std::vector<int16_t> stereo = test::Tone(2, 44100, 44100, 440);
  const std::vector<int16_t> mono = test::Tone(1, 22050, 22050, 300);
  for (int i = 0; i < 16; ++i) {
    const bool low = i < 4;
    const AudioBufferId id = low ? mixer.CreateBuffer({1, 22050, 16}, mono.data(), 44100)
                                 : mixer.CreateBuffer({2, 44100, 16}, stereo.data(), 176400);
    mixer.SetVolume(id, -600 - 100 * i);
    mixer.SetPan(id, 1000 * (i - 8));
    mixer.Play(id, true);
  }
  std::vector<int16_t> out(1024 * 2);
  double best = 1e30;
  for (auto _ : state) {
    best = std::min(best, SecondsOf([&] {
                      for (int f = 0; f < 44100; f += 1024) mixer.Render(out.data(), 1024);
                    }));
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["x_realtime"] = best / (44032.0 / 44100);
}

BENCHMARK(BM_OggMinute)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MsAdpcmMinute)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Mix16Streams)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sorvin

BENCHMARK_MAIN();
