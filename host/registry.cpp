/*
 * Stores the engine's settings as text under the current user's Software key, below two levels
 * named by the caller. Public reads pass through ReadValue and writes through Write, which keep
 * the length rule and the 0 or -1 result in one place. Numbers travel as decimal text.
 */
#include "host/registry.h"

#include <cstring>
#include <optional>
#include <string>

#include "host/c_text.h"
#include "platform/settings_store.h"

namespace sorvin {
namespace {

// The Windows build queried into 512 bytes, so a longer text never read back.
constexpr size_t kMaxReadable = 511;

std::optional<std::string> ReadValue(std::string_view first_level, std::string_view second_level,
                                     std::string_view name) {
  auto value = ReadSetting(EngineSettingsKey(first_level, second_level), name);
  if (!value) return std::nullopt;
  // The stored text ends at a NUL, as a REG_SZ read would.
  value->resize(strnlen(value->c_str(), value->size()));
  // Measured after the cut at the NUL: 600 stored bytes with a NUL at offset 10 read as 10 bytes,
  // while 512 bytes without one count as missing.
  if (value->size() > kMaxReadable) return std::nullopt;
  return value;
}

// Length is not checked, so a text that must be read back has to stay within 511 bytes.
int Write(std::string_view first_level, std::string_view second_level, std::string_view name,
          std::string_view text, bool flush) {
  return WriteSetting(EngineSettingsKey(first_level, second_level), name, text, flush) ? 0 : -1;
}

}  // namespace

SettingsKey EngineSettingsKey(std::string_view first_level, std::string_view second_level) {
  return {"HKEY_CURRENT_USER", "Software", std::string(first_level), std::string(second_level)};
}

SettingsKey EngineSettingsParentKey(std::string_view first_level) {
  return {"HKEY_CURRENT_USER", "Software", std::string(first_level)};
}

// On -1 the buffer holds the default text. A stored empty text is a success: 0, and the default is
// not used.
int ReadRegString(std::string_view first_level, std::string_view second_level, std::string_view name,
                  std::string_view default_text, char* buffer, size_t size) {
  auto value = ReadValue(first_level, second_level, name);
  CopyTextToBuffer(value ? std::string_view(*value) : default_text, buffer, size);
  return value ? 0 : -1;
}

// The default covers a missing or overlong value only; any other stored text goes to
// AtoiSaturated, numeric or not.
int32_t ReadRegInt(std::string_view first_level, std::string_view second_level, std::string_view name,
                   int32_t default_value) {
  auto value = ReadValue(first_level, second_level, name);
  return value ? AtoiSaturated(*value) : default_value;
}

int WriteRegString(std::string_view first_level, std::string_view second_level, std::string_view name,
                   std::string_view text) {
  return Write(first_level, second_level, name, text, false);
}

int WriteRegStringFlush(std::string_view first_level, std::string_view second_level, std::string_view name,
                        std::string_view text) {
  return Write(first_level, second_level, name, text, true);
}

int WriteRegInt(std::string_view first_level, std::string_view second_level, std::string_view name,
                int32_t n) {
  return Write(first_level, second_level, name, std::to_string(n), false);
}

}  // namespace sorvin
