/*
 * Adds the engine's two key levels to the plain registry calls, and gives the named settings their
 * defaults and limits. The stored values are fetched anew each time, while the key levels and the
 * env defaults come from the caches of the env settings and stay fixed once read.
 */
#include "host/settings_registry.h"

#include <algorithm>

#include "host/registry.h"
#include "host/settings_env.h"

namespace sorvin {
namespace {

// A chosen window size is never below the game's own size nor beyond the largest the
// configuration dialog offers.
int32_t ChosenSize(int32_t stored, int32_t client, int32_t cap) {
  // Zero has to be sorted out first, or the raise to the client size would turn "no chosen size"
  // into a real one. With a client width of 640 and a cap of 1920, 500 becomes 640 and 2500
  // becomes 1920.
  if (stored == 0) return 0;
  return std::min(std::max(stored, client), cap);
}

}  // namespace

int32_t ReadEngineRegInt(std::string_view name, int32_t default_value) {
  return ReadRegInt(GetRegGlobalSetting(), GetRegLocalSetting(), name, default_value);
}

int WriteEngineRegInt(std::string_view name, int32_t value) {
  return WriteRegInt(GetRegGlobalSetting(), GetRegLocalSetting(), name, value);
}

std::string ReadEngineRegString(std::string_view name, std::string_view default_text) {
  char buffer[512];
  // The result can be ignored because the buffer holds the default when the read fails.
  ReadRegString(GetRegGlobalSetting(), GetRegLocalSetting(), name, default_text, buffer, sizeof buffer);
  return buffer;
}

int WriteEngineRegString(std::string_view name, std::string_view text) {
  return WriteRegString(GetRegGlobalSetting(), GetRegLocalSetting(), name, text);
}

int32_t GetFullScWide5Setting() {
  // The monitor only matters when DEFAULTISWIDE is non-zero, and even then a stored FullScWide5
  // wins over it.
  int32_t fallback = GetDefaultIsWideSetting() != 0 ? GetMonitorAspectClass() : 0;
  return ReadEngineRegInt("FullScWide5", fallback);
}

int32_t GetRegWidth3Setting() {
  return ChosenSize(ReadEngineRegInt("RegWidth3", 0), GetClientWidthSetting(), 1920);
}

int32_t GetRegHeight3Setting() {
  return ChosenSize(ReadEngineRegInt("RegHeight3", 0), GetClientHeightSetting(), 1200);
}

int32_t GetSaveScreenposSetting() { return ReadEngineRegInt("SaveScreenpos", 1); }
int32_t GetQuickloadFailsafe() {
  return ReadEngineRegInt("QuickloadFailsafe", GetQuickloadFailsafeDefault());
}
int32_t GetQuicksaveFailsafe() {
  return ReadEngineRegInt("QuicksaveFailsafe", GetQuicksaveFailsafeDefault());
}
int32_t GetFontShadowSetting() { return ReadEngineRegInt("FontShadow", 1); }
int32_t GetFuchidoriSetting() { return ReadEngineRegInt("Fuchidori", 1); }
int32_t GetFontBoldSetting() { return ReadEngineRegInt("FontBold", 0); }
int32_t GetFontAntiSetting() { return ReadEngineRegInt("FontAnti", 1); }

}  // namespace sorvin
