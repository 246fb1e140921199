/*
 * Serves the env settings from caches that fill one by one, each on its first use. A getter goes
 * through Cached or Text, which asks the env layer only while the slot still looks unread and then
 * answers from the slot. The marks that mean unread have to be in place before a slot is looked
 * at, so each path to the caches checks g_initialised first and runs InitCaches when needed. The
 * monitor class works the same way, but comes from the screen size instead of an env key.
 */
#include "host/settings_env.h"

#include <cstring>

#include "host/env_file.h"
#include "host/settings_links.h"
#include "platform/display_info.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

// Each value indexes both kIntSpecs and g_ints, so a new entry needs its row at the same position
// in the table. kEnvIntCount stays last because it sizes both arrays; a forgotten row would still
// compile and leave a null key at the end.
enum EnvInt : int {
  kClientWidth,
  kClientHeight,
  kSpaceIndent,
  kIndentOffset,
  kNamePopup,
  kZepaMenu,
  kKinsokuType,
  kEffectSpeed,
  kMojiSpeed,
  kAutoSpeed,
  kMusicVol,
  kVoiceVol,
  kSoundVol,
  kTalkMale,
  kTalkFemale,
  kPlayMusic,
  kPlaySound,
  kGenderFree,
  kVoiceSkipDef,
  kNoUpdateOnWait0,
  kVoiceContinue,
  kVoicePanning,
  kCtrlKeyDef,
  kLoadSaveDisable,
  kFontCacheSmart,
  kIgnoreScreenMode,
  kDetectWideMonitor,
  kDefaultIsWide,
  kQuickloadFailsafe,
  kQuicksaveFailsafe,
  kEnvIntCount
};

// A read value equal to the mark cannot be told from an unread slot, so it is fetched again on
// each call. Pick a mark the setting does not normally take.
struct TEnvIntSpec {
  const char* key;
  int32_t default_value;
  int32_t mark;  // the cache word while not read
};

// INDENTOFFSET is marked with -999 so that an offset of -1 can be cached like any other.
constexpr TEnvIntSpec kIntSpecs[kEnvIntCount] = {
    {"CLIENT_WIDTH", 640, 0},  {"CLIENT_HEIGHT", 480, 0},     {"SPACEINDENT", 1, -1},
    {"INDENTOFFSET", 0, -999}, {"NAMEPOPUP", 1, -1},          {"ZEPAMENU", 0, -1},
    {"KINSOKU_TYPE", 0, -1},   {"EFFECTSPEED", 1000, -1},     {"MOJISPEED", 1000, -1},
    {"AUTOSPEED", 1000, -1},   {"MUSICVOL", 650, -1},         {"VOICEVOL", 1000, -1},
    {"SOUNDVOL", 650, -1},     {"ISTALKMALE", 1, -1},         {"ISTALKFEMALE", 1, -1},
    {"ISPLAYMUSIC", 1, -1},    {"ISPLAYSOUND", 1, -1},        {"GENDERFREE", 0, -1},
    {"VOICESKIPDEF", 0, -1},   {"NOUPDATEONWAIT0", 0, -1},    {"ISVOICECONTINUE", 0, -1},
    {"ISVOICEPANNING", 0, -1}, {"CTRLKEYDEF", 0, -1},         {"LOADSAVEDISABLE", 0, -1},
    {"FONTCACHESMART", 0, -1}, {"IGNORESCREENMODE", 0, -1},   {"DETECTWIDEMONITOR", 1, -1},
    {"DEFAULTISWIDE", 0, -1},  {"QUICKLOAD_FAILSAFE", 2, -1}, {"QUICKSAVE_FAILSAFE", 0, -1},
};

enum EnvText : int { kRegGlobal, kRegLocal, kTitleBar, kAltGender, kEnvTextCount };

constexpr size_t kTextCache = 128;

int32_t g_ints[kEnvIntCount];
char g_texts[kEnvTextCount][kTextCache];
// -1 while not worked out; the classes themselves are 0 to 2.
int32_t g_aspect_class = -1;
bool g_initialised = false;

// Zeroed globals alone would not do: with marks of -1 and -999, a slot holding 0 would pass for a
// setting already read as 0.
void InitCaches() {
  for (int k = 0; k < kEnvIntCount; ++k) g_ints[k] = kIntSpecs[k].mark;
  std::memset(g_texts, 0, sizeof g_texts);
  g_aspect_class = -1;
  g_initialised = true;
}

// first_read is only ever set to true, never to false, so the caller has to clear it beforehand.
int32_t& Cached(EnvInt k, bool* first_read = nullptr) {
  if (!g_initialised) InitCaches();
  const TEnvIntSpec& s = kIntSpecs[k];
  if (g_ints[k] == s.mark) {
    g_ints[k] = GetEnvInt(s.key, s.default_value);
    if (first_read) *first_read = true;
  }
  return g_ints[k];
}

int32_t Int(EnvInt k) { return Cached(k); }

// An empty slot counts as unread, so a text that comes back empty is asked for again next time.
// The returned pointer leads into the cache itself and stays valid for the run.
const char* Text(EnvText k, const char* key, const char* default_value) {
  if (!g_initialised) InitCaches();
  if (g_texts[k][0] == 0) GetEnvString(key, g_texts[k], kTextCache, default_value);
  return g_texts[k];
}

}  // namespace

const char* GetRegGlobalSetting() { return Text(kRegGlobal, "REG_GLOBAL", "SORVIN_SYSTEM"); }
const char* GetRegLocalSetting() { return Text(kRegLocal, "REG_LOCAL", "SORVIN_RUNTIME"); }
const char* GetTitleBarSetting() {
  return Text(kTitleBar, "TITLEBAR", Jp("ＳＯＲＶＩＮ　スクリプトエンジン"));
}
// The default "-" is not empty, so the absence of the setting is cached too; an empty default
// would leave the slot looking unread.
const char* GetAltGenderSetting() {
  const char* t = Text(kAltGender, "ALTGENDER", "-");
  return std::strcmp(t, "-") == 0 ? nullptr : t;
}

int32_t GetClientWidthSetting() { return Int(kClientWidth); }
int32_t GetClientHeightSetting() { return Int(kClientHeight); }
int32_t GetSpaceIndentSetting() { return Int(kSpaceIndent); }
int32_t GetIndentOffsetSetting() { return Int(kIndentOffset); }
int32_t GetNamePopupSetting() { return Int(kNamePopup); }
int32_t GetZepaMenuSetting() { return Int(kZepaMenu); }
int32_t GetKinsokuTypeSetting() { return Int(kKinsokuType); }
int32_t GetEffectSpeedDefault() { return Int(kEffectSpeed); }
int32_t GetMojiSpeedDefault() { return Int(kMojiSpeed); }
int32_t GetAutoSpeedDefault() { return Int(kAutoSpeed); }
int32_t GetMusicVolDefault() { return Int(kMusicVol); }
int32_t GetVoiceVolDefault() { return Int(kVoiceVol); }
int32_t GetSoundVolDefault() { return Int(kSoundVol); }
int32_t GetTalkMaleDefault() { return Int(kTalkMale); }
int32_t GetTalkFemaleDefault() { return Int(kTalkFemale); }
int32_t GetPlayMusicDefault() { return Int(kPlayMusic); }
int32_t GetPlaySoundDefault() { return Int(kPlaySound); }
int32_t GetGenderFreeSetting() { return Int(kGenderFree); }
int32_t GetVoiceSkipDefSetting() { return Int(kVoiceSkipDef); }
int32_t GetNoUpdateOnWait0Setting() { return Int(kNoUpdateOnWait0); }
int32_t GetVoiceContinueDefault() { return Int(kVoiceContinue); }
int32_t GetVoicePanningDefault() { return Int(kVoicePanning); }
int32_t GetCtrlKeyDefSetting() { return Int(kCtrlKeyDef); }
int32_t GetFontCacheSmartSetting() { return Int(kFontCacheSmart); }
int32_t GetIgnoreScreenModeSetting() { return Int(kIgnoreScreenMode); }
int32_t GetDetectWideMonitorSetting() { return Int(kDetectWideMonitor); }
int32_t GetDefaultIsWideSetting() { return Int(kDefaultIsWide); }
int32_t GetQuickloadFailsafeDefault() { return Int(kQuickloadFailsafe); }
int32_t GetQuicksaveFailsafeDefault() { return Int(kQuicksaveFailsafe); }

// The greying is tied to the read that fills the cache, so later calls leave the menu alone. The
// menu link must therefore be set before the first call.
int32_t GetLoadSaveDisableSetting() {
  bool first = false;
  int32_t v = Cached(kLoadSaveDisable, &first);
  if (first && v == 1) {
    if (auto grey = GetSettingsLinks().enable_menu_item) {
      for (int32_t id = 40009; id <= 40012; ++id) grey(id, false);
    }
  }
  return v;
}

// The ratio is a whole percentage, rounded down: 1280 x 1024 gives 125 and class 0, 1280 x 800
// gives 160 and class 1, 1920 x 1080 gives 177 and class 2. Sizes of zero or less give 0 before
// the division, and the product is 64 bits wide so that a large width cannot overflow.
int32_t AspectClassOf(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  int64_t r = int64_t{width} * 100 / height;
  if (r <= 135) return 0;
  return r <= 174 ? 1 : 2;
}

int32_t GetMonitorAspectClass() {
  if (!g_initialised) InitCaches();
  if (g_aspect_class < 0) {
    int32_t w = 0, h = 0;
    auto query = GetSettingsLinks().desktop_size;
    // A desktop_size link replaces the platform query completely: when it answers false, the
    // platform is not asked. The resulting 0 is cached like a real class, so the screen is not
    // queried again.
    bool known = query ? query(&w, &h) : QueryDesktopSize(&w, &h);
    g_aspect_class = known ? AspectClassOf(w, h) : 0;
  }
  return g_aspect_class;
}

// Text pointers handed out earlier still point into the cache and read as empty after this.
void ResetSettingsCachesForTesting() { InitCaches(); }

}  // namespace sorvin
