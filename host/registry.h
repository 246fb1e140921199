// The engine's per-user settings ("registry" values), kept in the settings store under the key
// HKEY_CURRENT_USER\Software\<first level>\<second level>. Every call reads or rewrites the store;
// nothing is cached here. Values are text; integers are stored as decimal text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/settings_store.h"

namespace sorvin {

// The store key of the engine's settings, HKEY_CURRENT_USER\Software\<first>\<second>, and of
// its first level alone. The uninstaller deletes through these, so both name the same folder.
SettingsKey EngineSettingsKey(std::string_view first_level, std::string_view second_level);
SettingsKey EngineSettingsParentKey(std::string_view first_level);

// The buffer always ends up holding the value, or the default when the value is missing or
// longer than 511 bytes, cut to size - 1 bytes at a character boundary and terminated (nothing
// is written with size 0). 0 when the value was read, else -1.
int ReadRegString(std::string_view first_level, std::string_view second_level, std::string_view name,
                  std::string_view default_text, char* buffer, size_t size);
// atoi (saturated) of the stored text, so a text that is no number gives 0; the default only
// when the value cannot be read.
int32_t ReadRegInt(std::string_view first_level, std::string_view second_level, std::string_view name,
                   int32_t default_value);

// Create the key when missing and set the value; 0 when written, -1 otherwise (nothing changed).
int WriteRegString(std::string_view first_level, std::string_view second_level, std::string_view name,
                   std::string_view text);
// As WriteRegString, and the value is on disk when this returns (flags that must survive a crash).
int WriteRegStringFlush(std::string_view first_level, std::string_view second_level, std::string_view name,
                        std::string_view text);
int WriteRegInt(std::string_view first_level, std::string_view second_level, std::string_view name,
                int32_t n);

}  // namespace sorvin
