// Accessors of the env settings that more than one place reads: the key, the default and the
// caching rule live here once. Each is read on its first call and kept for the run; the
// client size is read again while it is 0. Text settings hold at most 127 bytes (CP932).
#pragma once

#include <cstdint>

namespace sorvin {

const char* GetRegGlobalSetting();
const char* GetRegLocalSetting();
const char* GetTitleBarSetting();
// Null when ALTGENDER is "-" (or absent): callers must check.
const char* GetAltGenderSetting();

int32_t GetClientWidthSetting();
int32_t GetClientHeightSetting();
int32_t GetSpaceIndentSetting();
int32_t GetIndentOffsetSetting();
int32_t GetNamePopupSetting();
int32_t GetZepaMenuSetting();
int32_t GetKinsokuTypeSetting();
int32_t GetEffectSpeedDefault();
int32_t GetMojiSpeedDefault();
int32_t GetAutoSpeedDefault();
int32_t GetMusicVolDefault();
int32_t GetVoiceVolDefault();
int32_t GetSoundVolDefault();
int32_t GetTalkMaleDefault();
int32_t GetTalkFemaleDefault();
int32_t GetPlayMusicDefault();
int32_t GetPlaySoundDefault();
int32_t GetGenderFreeSetting();
int32_t GetVoiceSkipDefSetting();
int32_t GetNoUpdateOnWait0Setting();
int32_t GetVoiceContinueDefault();
int32_t GetVoicePanningDefault();
int32_t GetCtrlKeyDefSetting();
// Exactly 1 also greys the load and save menu items (40009-40012) on the first call.
int32_t GetLoadSaveDisableSetting();
int32_t GetFontCacheSmartSetting();
int32_t GetIgnoreScreenModeSetting();
int32_t GetDetectWideMonitorSetting();
int32_t GetDefaultIsWideSetting();
int32_t GetQuickloadFailsafeDefault();
int32_t GetQuicksaveFailsafeDefault();

// 0 (4:3, 5:4), 1 (16:10) or 2 (16:9) from the primary screen at the first call; 0 when the
// screen size cannot be told.
int32_t GetMonitorAspectClass();
// The class of a width x height screen.
int32_t AspectClassOf(int32_t width, int32_t height);

// Test aid: every cache back to "not read yet".
void ResetSettingsCachesForTesting();

}  // namespace sorvin
