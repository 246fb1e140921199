// Registry-backed settings under the engine's key (REG_GLOBAL / REG_LOCAL). Read on every call,
// so a value a dialog writes is seen at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvin {

// ReadRegInt / WriteRegInt under the engine's key.
int32_t ReadEngineRegInt(std::string_view name, int32_t default_value);
int WriteEngineRegInt(std::string_view name, int32_t value);
// ReadRegString (at most 511 bytes) / WriteRegString under the engine's key.
std::string ReadEngineRegString(std::string_view name, std::string_view default_text);
int WriteEngineRegString(std::string_view name, std::string_view text);

int32_t GetFullScWide5Setting();
// 0 stays 0 (no chosen size); any other value is raised to the client size and capped at
// 1920 x 1200.
int32_t GetRegWidth3Setting();
int32_t GetRegHeight3Setting();
int32_t GetSaveScreenposSetting();
int32_t GetQuickloadFailsafe();
int32_t GetQuicksaveFailsafe();
int32_t GetFontShadowSetting();
int32_t GetFuchidoriSetting();
int32_t GetFontBoldSetting();
int32_t GetFontAntiSetting();

}  // namespace sorvin
