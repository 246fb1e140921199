// Base names, the ".wav" then ".ogg" lookup, missing-file reports and the volume formula.
#include <climits>

#include "sound/channel_ops.h"
#include "sound/sound_names.h"
#include "tests/sound/channel_fixture.h"

namespace sorvin::test {
namespace {

// Only the last dot starts the extension, so "door.open.wav" gives "door.open". A plain byte
// search for the backslash would split the character 0x95 0x5C and leave an empty base name.
TEST(SoundBaseName, DropsDriveFoldersAndExtensionButNoTrailByte) {
  const std::pair<std::string, std::string> cases[] = {
      {"bgm01", "bgm01"},
      {"C:\\music\\bgm01.ogg", "bgm01"},
      {"se/door.open.wav", "door.open"},
      {"voice\\a\\", ""},
      // 0x95 0x5C is one character whose trail byte is the folder separator's.
      {"\x95\x5C.wav", "\x95\x5C"},
      {"dir\\\x95\x5C\x8E\x9A", "\x95\x5C\x8E\x9A"},
  };
  for (const auto& [name, base] : cases) EXPECT_EQ(SoundBaseName(name), base) << name;
}

// The result is master * level / 1000, rounded down and held to 0..1000: 500 * 500 / 1000 is 250
// and 999 * 1 / 1000 is 0. The INT_MAX rows need a product wider than 32 bits.
TEST(ChannelVolume, MasterTimesLevelKeptInRange) {
  struct Case {
    int32_t master, level, volume;
  } cases[] = {
      {1000, 1000, 1000}, {500, 500, 250},          {1000, 10000000, 1000}, {700, -3, 0},
      {-5, 1000, 0},      {INT_MAX, INT_MAX, 1000}, {INT_MIN, INT_MAX, 0},  {999, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChannelVolume(c.master, c.level), c.volume) << c.master << " " << c.level;
}

using SoundNamesTest = ChannelTest;

TEST_F(SoundNamesTest, WavIsTriedBeforeOggAndMissingFilesAreReportedOnlyWhenAsked) {
  Files({{"both.wav", ToneWav(50)}, {"both.ogg", "x"}, {"only.ogg", "x"}});
  std::string out;
  // Folder and extension are dropped before the lookup, and the result keeps the caller's capitals
  // although the stored file is "both.wav".
  EXPECT_TRUE(ResolveSoundName("data\\BOTH.mp3", out));
  EXPECT_EQ(out, "BOTH.wav");
  EXPECT_TRUE(ResolveSoundName("only", out));
  EXPECT_EQ(out, "only.ogg");
  EXPECT_FALSE(ResolveSoundName(std::string(256, 'a'), out));  // no room for the extension

  EXPECT_FALSE(ResolveOrReportSound("gone", "sound3", out));
  EXPECT_EQ(LastError(), "sound3 : ファイル[gone]が存在しません");
  errors().clear();
  // The fixture starts with reprot_no_voice at 1, which let the report above through. With both
  // flags at 0 the lookup still fails, but silently.
  TStartupValues quiet;
  quiet.reprot_no_voice = quiet.log_no_voice = 0;
  SetStartupValues(quiet);
  EXPECT_FALSE(ResolveOrReportSound("gone", "sound3", out));
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace sorvin::test
