// The voice channel, the effect channels and the numbered banks through the dispatcher.
#include "tests/sound/channel_fixture.h"

namespace sorvin::test {
namespace {

constexpr uint32_t kVoice = 0x32d0236c, kVoiceDirect = 0x90d5298a, kVoicePan = 0xdf91cfc5,
                   kVoiceStat = 0xf1097a07, kVoiceWait = 0xd1f672c7, kVoiceGetFn = 0xdeaf7041,
                   kVoiceVol = 0x801d7af9;
constexpr uint32_t kSound = 0xf62e3ca7, kSoundStat = 0x777aa894, kSoundGetFn = 0x5bf8f175,
                   kSound3 = 0xed84e320, kSound3Vol = 0x08cb5c29, kSound3Intro = 0x4311cfa6,
                   kSound4Fadeout = 0x5c7746d1, kSoundFileExist = 0x45ad5f4d, kSoundFileExist2 = 0x649cfc79;
constexpr uint32_t kVoiceCh = 0x8e8167f2, kVoiceChStat = 0xae47892f, kVoiceChGetFn = 0x4604b9af,
                   kVoiceChPan = 0x94eaeffc, kVoiceChWait = 0x8eb881ef, kSoundCh = 0x8424cf12,
                   kSoundChVol = 0xf9d7b692, kSoundChStop = 0xdfcf9f75;

class VoiceEffectTest : public ChannelTest {
 protected:
  void SetUp() override {
    ChannelTest::SetUp();
    // The 300 given to v001.wav is the lower bound the wait test checks. The names missing, gone
    // and none must stay absent, because the error and existence checks rely on that.
    Files({{"v001.wav", ToneWav(300)}, {"se.wav", ToneWav(200)}, {"loop.wav", ToneWav(300, 900)}});
  }
};

// The sink lambda captures nothing, so it reaches the list through this function. The list
// outlives a test, which is why its user clears it first.
std::vector<std::string>& Records() {
  static std::vector<std::string> r;
  return r;
}

TEST_F(VoiceEffectTest, VoiceGoesThroughTheMessageEngineAsOneDigitRecord) {
  Records().clear();
  SetVoiceRecordSink([](std::string_view r) { Records().emplace_back(r); });
  // The digit is a flag, not a count: 0 gives v0, while 1, 10 and -3 all give v1.
  for (int32_t loop : {0, 1, 10, -3}) Call(kVoice, {"chr\\v001", loop});
  EXPECT_EQ(Records(),
            (std::vector<std::string>{"v0chr\\v001", "v1chr\\v001", "v1chr\\v001", "v1chr\\v001"}));
  EXPECT_EQ(CallString(kVoiceGetFn), "chr\\v001");  // the name as given
  EXPECT_EQ(StreamCount(), 0u);                     // the sink plays nothing itself
  // Handing the caught record back plays it: chr\v001 opens v001.wav, so the folder is dropped and
  // the extension added.
  ASSERT_TRUE(PlayVoiceRecord(Records()[0], false, false, false));
  EXPECT_EQ(Call(kVoiceStat), 1);
  EXPECT_EQ(StreamFile(ch().voice.id), "v001.wav");
}

TEST_F(VoiceEffectTest, VoiceSwitchesForceAndSkipping) {
  struct Case {
    bool force, male, skip;
    int talk_male, talk_female, skip_mode;
    bool plays;
  } cases[] = {
      {false, false, false, 1, 1, 0, true},  {false, true, false, 0, 1, 0, false},
      {false, false, false, 1, 0, 0, false}, {true, false, false, 0, 0, 0, true},
      {true, false, true, 1, 1, 0, false},   {true, false, false, 1, 1, 4, false},
  };
  for (const Case& c : cases) {
    UserOptions().talk_male = c.talk_male;
    UserOptions().talk_female = c.talk_female;
    SetSkipMode(c.skip_mode);
    Call(kVoiceVol, {600});
    StartVoice("v001", 0, c.force, c.male, c.skip);
    // The second row runs while the first row's voice may still hold the channel, so a refused
    // voice must also clear the old id.
    EXPECT_EQ(ch().voice.id != 0, c.plays) << c.force << c.male << c.skip << c.skip_mode;
    if (c.plays) {
      EXPECT_EQ(StreamVolume(ch().voice.id), 600);
    }
    // The 600 is used up even when nothing plays, so it can't leak into a later voice.
    EXPECT_EQ(ch().voice.next_volume, 1000);
  }
}

TEST_F(VoiceEffectTest, VoiceWhileSkippingStopsTheOldVoiceAndKeepsTheNewName) {
  Call(kVoiceDirect, {"v001"});
  // Saved now because the channel's own id goes to 0 when the skipped voice replaces it.
  const uint32_t old = ch().voice.id;
  ASSERT_NE(old, 0u);
  SetSkipMode(4);
  Call(kVoice, {"v002"});  // no sink: played at once, and skipped
  EXPECT_EQ(GetStreamStatus(old), 0);
  EXPECT_EQ(ch().voice.id, 0u);
  // The voice name is kept though nothing plays, unlike the effect channels, whose name reads
  // empty then.
  EXPECT_EQ(CallString(kVoiceGetFn), "v002");
}

TEST_F(VoiceEffectTest, PanWaitsForTheNextVoiceAndWaitEndsWithIt) {
  Call(kVoicePan, {-2000});
  Call(kVoiceDirect, {"v001"});
  const uint32_t id = ch().voice.id;
  {
    // The lock covers the use of the pointer from FindStream, and its block ends before the wait
    // below.
    std::lock_guard<std::recursive_mutex> lock(StreamListLock());
    EXPECT_EQ(FindStream(id)->pan, -2000);
  }
  // A pan set ahead of time serves one voice and then falls back to 0.
  EXPECT_EQ(ch().voice.pending_pan, 0);
  const uint32_t t = WaitFor(kVoiceWait);
  EXPECT_GE(t, 300u);
  EXPECT_LE(t, 500u);
  EXPECT_EQ(Call(kVoiceStat), 0);
}

TEST_F(VoiceEffectTest, EffectFileNameFollowsTheStatus) {
  Call(kSound, {"se", 1});
  EXPECT_EQ(CallString(kSoundGetFn), "se.wav");
  Tick(100);
  while (Call(kSoundStat) == 1) Tick(10);
  EXPECT_EQ(Call(kSoundStat), -1);  // looping: its end was heard once
  EXPECT_EQ(CallString(kSoundGetFn), "");

  // With sound switched off the channel still records the file but starts no stream, and the
  // reported name follows the stream, not the record.
  UserOptions().play_sound = 0;
  Call(kSound, {"loop"});
  EXPECT_EQ(ch().effects[0].file, "loop.wav");
  EXPECT_EQ(ch().effects[0].id, 0u);
  EXPECT_EQ(CallString(kSoundGetFn), "");
}

TEST_F(VoiceEffectTest, EachEffectChannelIsItsOwnAndReportsWithItsName) {
  // Set before any sound plays, the volume is held for the next start on this channel, here the
  // intro.
  Call(kSound3Vol, {250});
  Call(kSound3Intro, {"se", "loop"});
  const TSoundChannel& e3 = ch().effects[2];
  EXPECT_EQ(e3.file, "se.wav");
  EXPECT_EQ(e3.loop_file, "loop.wav");
  EXPECT_EQ(e3.loop, 1);
  EXPECT_EQ(StreamVolume(e3.id), 250);
  EXPECT_EQ(ch().effects[0].id, 0u);
  // A failed start also drops what was playing, so the id becomes 0.
  Call(kSound3, {"missing"});
  EXPECT_EQ(LastError(), "sound3 : ファイル[missing]が存在しません");
  EXPECT_EQ(e3.id, 0u);
  // The intro exists but its loop part does not. Both are checked, and the message carries the
  // name sound3 even for the intro call.
  Call(kSound3Intro, {"se", "gone"});
  EXPECT_EQ(LastError(), "sound3 : ファイル[gone]が存在しません");
  Call(kSound3, {"se"});
  SetSkipMode(4);
  const uint32_t fading = e3.id;
  Call(kSound4Fadeout, {1000});  // another channel: sound3 plays on
  EXPECT_EQ(GetStreamStatus(fading), 1);
  // se exists, so an id of 0 here comes from the skip mode and not from a missing file.
  SetSkipMode(6);
  Call(kSound, {"se"});
  EXPECT_EQ(ch().effects[0].id, 0u);
  EXPECT_EQ(Call(kSoundFileExist, {"se"}), 1);
  // Only loop.wav is present, so a hit shows that this check ignores both the folder and the
  // extension given.
  EXPECT_EQ(Call(kSoundFileExist2, {"folder\\loop.mp3"}), 1);
  EXPECT_EQ(Call(kSoundFileExist, {"none"}), 0);
}

TEST_F(VoiceEffectTest, BankNumbersOutsideTheRangeAreReported) {
  EXPECT_EQ(Call(kVoiceCh, {20, "v001"}), 0);
  EXPECT_EQ(LastError(), "voice_ch : chは0～19です");
  EXPECT_EQ(StreamCount(), 0u);
  EXPECT_EQ(Call(kVoiceChStat, {-1}), 0);
  EXPECT_EQ(LastError(), "voice_ch_stat : chは0～19です");
  EXPECT_EQ(CallString(kVoiceChGetFn, {20}), "");
  EXPECT_EQ(Call(kVoiceChPan, {99, 100}), 0);
  EXPECT_EQ(LastError(), "voice_ch_get_fn : chは0～19です");
  // A bad number must not leave the script waiting for a channel that does not exist.
  EXPECT_FALSE(Run(kVoiceChWait, {20}).waiting);
  EXPECT_EQ(LastError(), "voice_ch_wait : chは0～19です");
  Call(kSoundChStop, {25});
  EXPECT_EQ(LastError(), "sound_ch_stop : chは0～19です");
}

TEST_F(VoiceEffectTest, BanksShareOneNextVolumeAndKeepNamesAsGiven) {
  UserOptions().sound_volume = 500;
  // Set through channel 0 but used by channel 7: 600 * 500 / 1000 gives 300. The shared value then
  // returns to 1000, so channel 8 gets 1000 * 500 / 1000 = 500.
  Call(kSoundChVol, {0, 600});
  Call(kSoundCh, {7, "SE\\se.WAV"});
  const uint32_t id = ch().sound_bank.channels[7].id;
  EXPECT_EQ(StreamVolume(id), 300);
  EXPECT_EQ(ch().sound_bank.next_volume, 1000);
  Call(kSoundCh, {8, "loop"});
  EXPECT_EQ(StreamVolume(ch().sound_bank.channels[8].id), 500);
  EXPECT_EQ(ch().sound_bank.channels[7].name, "SE\\se.WAV");

  UserOptions().talk_female = 0;
  Call(kVoiceCh, {3, "v001"});
  EXPECT_EQ(ch().voice_bank.channels[3].id, 0u);  // voice_ch follows the female switch
  EXPECT_EQ(CallString(kVoiceChGetFn, {3}), "v001");
  UserOptions().talk_female = 1;
  // Channel 3 has no stream yet, since its voice was refused above; the pan is held until the next
  // one starts.
  Call(kVoiceChPan, {3, 1500});
  Call(kVoiceCh, {3, "v001"});
  std::lock_guard<std::recursive_mutex> lock(StreamListLock());
  EXPECT_EQ(FindStream(ch().voice_bank.channels[3].id)->pan, 1500);
}

}  // namespace
}  // namespace sorvin::test
