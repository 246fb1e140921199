// What lasts beyond one built-in: run resets, master volumes from the settings, the play
// switches and the sound state of a save file.
#include "host/settings_links.h"
#include "sound/saved_sound_state.h"
#include "tests/sound/channel_fixture.h"

namespace sorvin::test {
namespace {

// DispatchBuiltin finds a built-in by its number, so these have to equal the ids in the families
// that ChannelTest registers.
constexpr uint32_t kMusic = 0x4980f82c, kMusicVol = 0xe7b90df5, kSound = 0xf62e3ca7, kSound2 = 0x708b0256,
                   kSound3 = 0xed84e320, kVoiceDirect = 0x90d5298a, kSoundCh = 0x8424cf12,
                   kSound2Vol = 0xe799eac8;

class ChannelStateTest : public ChannelTest {
 protected:
  // The base comes first: it registers the built-ins and resets the channels before Files mounts
  // the data and starts the device. Virtual time moves only through Tick, which these tests do not
  // call, so even the 200 ms one-shot is still playing when it is checked.
  void SetUp() override {
    ChannelTest::SetUp();
    Files({{"bgm.wav", ToneWav(500)},
           {"rain.wav", ToneWav(300)},
           {"door.wav", ToneWav(200)},
           {"v1.wav", ToneWav(300)}});
  }
  // The links are global. Without this, the link one test installs would still be there for the
  // next.
  void TearDown() override {
    SetSettingsLinks({});
    ChannelTest::TearDown();
  }
};

TEST_F(ChannelStateTest, MasterVolumeReachesMusicVoiceAndFirstEffectAtOnce) {
  InstallSoundSettingsLink();
  // Set before the start, the 500 is used up by that start and does not scale later master
  // changes.
  Call(kMusicVol, {500});
  Call(kMusic, {"bgm"});
  Call(kVoiceDirect, {"v1"});
  Call(kSound, {"rain"});
  Call(kSound2, {"door"});
  Call(kSoundCh, {0, "door"});
  auto apply = GetSettingsLinks().apply_master_volume;
  ASSERT_NE(apply, nullptr);
  // Each of the three channels plays at level 1000, so the new master is the result: 600 * 1000 /
  // 1000 = 600.
  apply(TVolumeKind::kMusic, 600);
  apply(TVolumeKind::kVoice, 300);
  apply(TVolumeKind::kSound, 200);
  // The music plays at its level of 1000 now: the 500 served its start.
  EXPECT_EQ(StreamVolume(ch().music.id), 600);
  EXPECT_EQ(StreamVolume(ch().voice.id), 300);
  EXPECT_EQ(StreamVolume(ch().effects[0].id), 200);
  // The second effect and the bank channel keep the volume they started with, because the link
  // reaches only the first effect.
  EXPECT_EQ(StreamVolume(ch().effects[1].id), 1000);
  EXPECT_EQ(StreamVolume(ch().sound_bank.channels[0].id), 1000);
  UserOptions().sound_volume = 200;
  Call(kSound2, {"door"});  // the next start hears it
  EXPECT_EQ(StreamVolume(ch().effects[1].id), 200);
}

TEST_F(ChannelStateTest, SwitchesStopMusicAndEffectsAndBringTheMusicBack) {
  Call(kMusic, {"bgm"});
  Call(kSound, {"rain", 1});
  Call(kVoiceDirect, {"v1"});
  Call(kMusicVol, {700});
  const uint32_t voice = ch().voice.id;
  // Changing the options alone stops nothing; ApplySoundSwitches compares them with what is
  // playing and acts.
  UserOptions().play_music = 0;
  UserOptions().play_sound = 0;
  ApplySoundSwitches();
  EXPECT_EQ(ch().music.id, 0u);
  EXPECT_EQ(ch().effects[0].id, 0u);
  // The file name has to survive the stop, since it is what the restart below plays from.
  EXPECT_EQ(ch().music.file, "bgm.wav");
  EXPECT_EQ(GetStreamStatus(voice), 1);
  UserOptions().play_music = 1;
  ApplySoundSwitches();
  ASSERT_NE(ch().music.id, 0u);
  EXPECT_EQ(StreamFile(ch().music.id), "bgm.wav");
  // The 700 was set after the first start, so it was still waiting for the next one, which is this
  // restart.
  EXPECT_EQ(StreamVolume(ch().music.id), 700);
  EXPECT_EQ(ch().effects[0].id, 0u);  // effects do not come back
}

TEST_F(ChannelStateTest, ResetStopsAndClearsUnlessKeptOnce) {
  Call(kMusic, {"bgm"});
  Call(kSound, {"rain", 1});
  const uint32_t music = ch().music.id;
  // The request covers one reset. The first reset uses it up and leaves the stream running; the
  // second one clears everything.
  KeepSoundOnNextReset();
  ResetSoundChannels();
  EXPECT_EQ(ch().music.id, music);
  EXPECT_EQ(GetStreamStatus(music), 1);
  Call(kMusicVol, {300});
  ResetSoundChannels();
  EXPECT_EQ(StreamCount(), 0u);
  EXPECT_EQ(ch().music.id, 0u);
  EXPECT_TRUE(ch().music.file.empty());
  EXPECT_TRUE(ch().effects[0].file.empty());
  // The 300 set above was still waiting for a start, and the reset puts it back to full.
  EXPECT_EQ(ch().music.next_volume, 1000);
  EXPECT_EQ(ch().effects[0].loop, 1);  // the loop flags stay
}

TEST_F(ChannelStateTest, SavedStateRestartsTheMusicAndOnlyLoopingEffects) {
  Call(kMusic, {"bgm"});
  Call(kSound, {"rain", 1});
  Call(kSound2, {"door"});
  Call(kSound2Vol, {450});
  Call(kSound3, {"door", 1});
  Call(kSound3, {"missing", 1});  // stopped: not saved
  Call(kMusicVol, {800});
  TSavedSoundState saved;
  SaveSoundState(saved);
  // The 0xEE filling shows that the writer sets the empty and reserved bytes itself instead of
  // leaving what was there.
  std::vector<uint8_t> bytes(kSavedSoundStateBytes, 0xEE);
  ASSERT_TRUE(WriteSavedSoundState(saved, bytes));
  // Names are stored with a closing zero, the first two effects at 512 and 768. Volumes are low
  // byte first: 800 is 0x20 0x03.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&bytes[0])), "bgm.wav");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&bytes[512])), "rain.wav");
  EXPECT_EQ(bytes[768], 0);  // sound2 does not loop
  EXPECT_EQ(bytes[1536] | bytes[1537] << 8, 800);
  EXPECT_EQ(bytes[1544], 1);  // music loop flag
  EXPECT_EQ(bytes[1540], 0);  // reserved
  // The volume of sound2 is saved even though the effect itself, not being a loop, is not.
  EXPECT_EQ(bytes[1676] | bytes[1677] << 8, 450);

  ResetSoundChannels();
  TSavedSoundState loaded;
  std::string why;
  ASSERT_TRUE(ReadSavedSoundState(bytes, loaded, &why)) << why;
  // Volumes go back before the restart, because a start takes its level from next_volume.
  RestoreSoundVolumes(loaded);
  EXPECT_EQ(ch().effects[1].next_volume, 450);
  EXPECT_EQ(ch().music.next_volume, 800);
  RestartSavedSound(loaded);
  EXPECT_EQ(StreamFile(ch().music.id), "bgm.wav");
  EXPECT_EQ(StreamVolume(ch().music.id), 800);
  EXPECT_EQ(StreamFile(ch().effects[0].id), "rain.wav");
  EXPECT_EQ(ch().effects[0].loop, 1);
  EXPECT_EQ(ch().effects[1].id, 0u);
  EXPECT_EQ(ch().effects[2].id, 0u);
  EXPECT_EQ(StreamCount(), 2u);
}

TEST_F(ChannelStateTest, BadSavedStatesAreRefusedWithAReason) {
  TSavedSoundState s;
  s.music_file = "bgm.wav";
  s.effect_file[3] = std::string(200, 'x');  // does not fit: left empty rather than cut
  std::vector<uint8_t> bytes(kSavedSoundStateBytes);
  ASSERT_TRUE(WriteSavedSoundState(s, bytes));
  std::string why;
  TSavedSoundState back;
  ASSERT_TRUE(ReadSavedSoundState(bytes, back, &why));
  EXPECT_EQ(back.music_file, "bgm.wav");
  EXPECT_EQ(back.effect_file[3], "");
  EXPECT_FALSE(ReadSavedSoundState(std::span(bytes).first(1000), back, &why));
  EXPECT_EQ(why, "the sound state is cut short");
  // These 128 bytes hold the first effect's name; filled with letters they have no closing zero.
  std::fill(bytes.begin() + 512, bytes.begin() + 640, 'a');
  // A refused state must leave the target as it was, even though the music name comes before the
  // bad field and reads well.
  back.music_file = "kept";
  EXPECT_FALSE(ReadSavedSoundState(bytes, back, &why));
  EXPECT_EQ(why, "a sound name without its end");
  EXPECT_EQ(back.music_file, "kept");
  EXPECT_FALSE(WriteSavedSoundState(s, std::span(bytes).first(100)));
}

}  // namespace
}  // namespace sorvin::test
