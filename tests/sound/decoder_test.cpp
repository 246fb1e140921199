// The readers: WAV headers, PCM and MS ADPCM data, Ogg Vorbis, and the fast-voice compression.
#include <cmath>

#include "sound/ms_adpcm.h"
#include "sound/ogg_decoder.h"
#include "sound/stream_work.h"
#include "tests/sound/sound_files.h"
#include "tests/sound/sound_fixture.h"

namespace sorvin::test {
namespace {

using DecoderTest = SoundTest;

// Every byte a WAV stream gives until its data ends once.
std::string ReadAllWave(TSoundStream& s) {
  // The loop ends only when ReadWaveChunks gives end_time a value, so a reader that never marks
  // the end would hang here.
  std::string out;
  while (!s.end_time.Has()) {
    TPcmBytes b = ReadWaveChunks(s, 1);
    out.append(b.begin(), b.end());
  }
  return out;
}

TEST_F(DecoderTest, PcmComesOutAsStored) {
  // An odd number of bytes shows whether the last, partial chunk is given at its true length. The
  // 8-bit data also has to stay 8-bit, since the output is compared with the stored bytes.
  const std::string mono8(1001, '\x90');
  const std::string stereo16 = Bytes(Tone(2, 22050, 20000, 500));
  AddFile("m8.wav", PcmWav(1, 11025, 8, mono8));
  AddFile("s16.wav", PcmWav(2, 22050, 16, stereo16));
  Mount();
  for (auto [name, want] : {std::pair{"m8.wav", mono8}, std::pair{"s16.wav", stereo16}}) {
    TSoundStream s;
    ASSERT_EQ(OpenWaveStream(s, name, s.file_path), 0) << name;
    EXPECT_EQ(ReadAllWave(s), want) << name;
  }
}

TEST_F(DecoderTest, WaveHeaderCases) {
  // A result of 0 is an opened stream, 1 a WAV that is refused and -1 a name that is not a WAV's:
  // "notwave.ogg" holds the same bytes as "plain.wav".
  const std::string fmt = RiffChunk("fmt ", PcmFmtBody(1, 22050, 16));
  const std::string data = RiffChunk("data", std::string(400, '\0'));
  // The format has to be known before the data, so "datafirst.wav" fails. "short.wav" ends after
  // 12 + 8 bytes, just before the body of its fmt chunk, and "huge.wav" claims a body far longer
  // than the file.
  struct Row {
    const char* name;
    std::string bytes;
    int32_t want;
  } rows[] = {
      {"plain.wav", RiffFile(fmt + data), 0},
      {"extra.wav", RiffFile(RiffChunk("LIST", "abcd") + fmt + data), 0},
      {"datafirst.wav", RiffFile(data + fmt), 1},
      {"short.wav", RiffFile(fmt).substr(0, 20), 1},
      {"tag3.wav", RiffFile(RiffChunk("fmt ", PcmFmtBody(1, 22050, 32, 3)) + data), 1},
      {"bits24.wav", RiffFile(RiffChunk("fmt ", PcmFmtBody(1, 22050, 24)) + data), 1},
      {"six.wav", RiffFile(RiffChunk("fmt ", PcmFmtBody(6, 22050, 16)) + data), 1},
      {"huge.wav", RiffFile(RiffChunk("fmt ", PcmFmtBody(1, 22050, 16), 0x7FFFFFF0) + data), 1},
      // No pad byte is skipped after an odd chunk, so the chunks after it are misread.
      {"odd.wav", RiffFile(RiffChunk("LIST", "abc") + std::string(1, '\0') + fmt + data), 1},
      {"notwave.ogg", RiffFile(fmt + data), -1},
  };
  for (const Row& r : rows) AddFile(r.name, r.bytes);
  Mount();
  for (const Row& r : rows) {
    TSoundStream s;
    EXPECT_EQ(OpenWaveStream(s, r.name, s.file_path), r.want) << r.name;
  }
}

TEST_F(DecoderTest, MsAdpcmMatchesARealDecoder) {
  // The codec loses detail, so the original PCM is no reference. Sox encodes it, then decodes its
  // own result, and the reader has to match that second output byte for byte.
  const std::string pcm = PcmWav(2, 22050, 16, Bytes(Tone(2, 22050, 30000, 700, 20000)));
  const std::string adpcm = Sox(folder_.path().string(), pcm, true);
  if (adpcm.empty()) GTEST_SKIP() << "sox is not installed (scripts/setup)";
  const std::string reference = WavData(Sox(folder_.path().string(), adpcm, false));
  AddFile("a.wav", adpcm);
  Mount();
  TSoundStream s;
  ASSERT_EQ(OpenWaveStream(s, "a.wav", s.file_path), 0);
  EXPECT_EQ(s.source_format.tag, kWaveFormatMsAdpcm);
  // Each 4-bit code becomes a 16-bit sample, hence four times the room.
  EXPECT_EQ(s.output_chunk, 4 * s.source_chunk);
  const std::string ours = ReadAllWave(s);
  ASSERT_EQ(ours.size(), reference.size());
  // Compared as a bool, so a mismatch does not print the whole PCM data.
  EXPECT_TRUE(ours == reference);
}

TEST(MsAdpcmTest, BlockSizesAndBadHeaders) {
  // A mono block has a 7-byte header that carries two samples, and each byte after it holds two
  // more: 2 + 249 * 2 = 500 samples, or 1000 bytes.
  TWaveFormat f;
  f.tag = kWaveFormatMsAdpcm;
  f.channels = 1;
  f.block_align = 256;
  f.bits = 4;
  // size field, 500 samples per block, 2 pairs
  f.extra = {32, 0, 0xF4, 0x01, 2, 0, 0, 1, 0, 0, 0, 2, 0, 0xFF};
  std::vector<uint8_t> block(256, 0x17), out(4096);
  // The first byte picks the coefficient pair. The format lists two, so 0 and 1 are valid and 2
  // makes the block give nothing.
  block[0] = 1;
  block[1] = 16;  // delta
  EXPECT_EQ(DecodeMsAdpcm(f, block.data(), 256, out.data(), out.size()), 1000u);
  EXPECT_EQ(DecodeMsAdpcm(f, block.data(), 6, out.data(), out.size()), 0u);  // header passes the end
  block[0] = 2;                                                              // no such pair
  EXPECT_EQ(DecodeMsAdpcm(f, block.data(), 256, out.data(), out.size()), 0u);
  block[0] = 0;
  // With room for only 100 bytes the decoder has to stop early and not write past the buffer.
  EXPECT_LE(DecodeMsAdpcm(f, block.data(), 256, out.data(), 100), 100u);
}

TEST_F(DecoderTest, OggDecodesToTheTone) {
  const std::vector<int16_t> tone = Tone(2, 44100, 13230, 440);
  AddFile("t.ogg", EncodeOgg(tone, 2, 44100));
  AddFile("cut.ogg", EncodeOgg(tone, 2, 44100).substr(0, 3000));
  Mount();
  std::unique_ptr<TOggDecoder> d = OpenOggDecoder("t.ogg", "", 0);
  ASSERT_TRUE(d);
  TWaveFormat f;
  ASSERT_EQ(GetOggWaveFormat(d.get(), &f), 0);
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.rate, 44100u);
  std::vector<uint8_t> all;
  // The decoder can have stopped while decoded bytes still wait in carry, so both are tested;
  // looking at stopped alone would lose the tail.
  while (!d->stopped || !d->carry.empty()) {
    const std::vector<uint8_t> b = DecodeOgg(*d, 4096);
    all.insert(all.end(), b.begin(), b.end());
  }
  EXPECT_EQ(IsOggAtEnd(d.get()), 1);
  ASSERT_EQ(all.size(), tone.size() * 2);
  // Vorbis does not give back exact samples, so the energy of the error is compared with that of
  // the tone and has to stay below 1 percent. The exact size check above keeps the two lined up.
  double err = 0, sig = 0;
  const int16_t* got = reinterpret_cast<const int16_t*>(all.data());
  for (size_t i = 0; i < tone.size(); ++i) {
    err += std::pow(got[i] - tone[i], 2);
    sig += std::pow(tone[i], 2);
  }
  EXPECT_LT(err / sig, 0.01);
  EXPECT_EQ(DecodeOgg(*d, 100), std::vector<uint8_t>(100, 0));  // stopped: silence
  // Cut inside its headers, a file cannot be opened.
  EXPECT_FALSE(OpenOggDecoder("cut.ogg", "", 0));
}

TEST_F(DecoderTest, OggIntroLoopAndQueuedPair) {
  // Each file is 4410 mono samples, or 8820 bytes, so the total shows how many files were played.
  AddFile("i.ogg", EncodeOgg(Tone(1, 22050, 4410, 300), 1, 22050));
  AddFile("l.ogg", EncodeOgg(Tone(1, 22050, 4410, 600), 1, 22050));
  AddFile("q.ogg", EncodeOgg(Tone(1, 22050, 4410, 900), 1, 22050));
  Mount();
  std::unique_ptr<TOggDecoder> d = OpenOggDecoder("i.ogg", "l.ogg", -1);
  ASSERT_TRUE(d);
  // A queued pair takes over when the loop file reaches its end, so the -1 does not keep that file
  // repeating.
  QueueOggNext(*d, "q.ogg", "", 0);
  size_t total = 0;
  // The limit of 100 keeps a decoder that never stops from hanging the test; 26460 bytes in pieces
  // of 4000 need far fewer calls.
  for (int i = 0; i < 100 && (!d->stopped || !d->carry.empty()); ++i) total += DecodeOgg(*d, 4000).size();
  EXPECT_TRUE(d->stopped);
  EXPECT_EQ(d->file_name, "q.ogg");
  EXPECT_EQ(total, 3u * 4410 * 2);  // intro, loop file once, then the queued file once
}

TEST(CompressVoiceTimeTest, KeepsEveryOtherPeriod) {
  struct Row {
    // Ten periods of 300 samples give 1200, which is four periods, and eight silent pieces of 256
    // give 768, which is three. The result is thus a little under half. 511 samples are too few to
    // give anything.
    size_t count, period, want;
  } rows[] = {{511, 300, 0}, {0, 300, 0}, {3000, 300, 1200}, {4000, 400, 1600}, {2048, 0, 768}};
  for (const Row& r : rows) {
    // A rising sawtooth falls steeply across zero once a period; period 0 is flat silence,
    // which has no fall and is cut every 256 samples.
    std::vector<int16_t> saw(r.count);
    // Testing r.period in the condition avoids a division by zero and leaves the samples at 0 for
    // the silent row.
    for (size_t i = 0; i < r.count && r.period; ++i)
      saw[i] = static_cast<int16_t>(-1000 + 2000.0 * (i % r.period) / r.period);
    const std::vector<int16_t> out = CompressVoiceTime(saw.data(), saw.size());
    EXPECT_EQ(out.size(), r.want) << r.count << " " << r.period;
  }
}

}  // namespace
}  // namespace sorvin::test
