// The settings store that stands in for the registry: a folder per key under the store's root
// ($XDG_CONFIG_HOME/sorvin, else ~/.config/sorvin), one "@values" file per key with one
// name=value line per value. Key components and value names match ignoring the case of
// single-byte letters; the first spelling of a name written is kept. Every access reads the file
// again and every write replaces it atomically, so nothing is cached between calls.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvin {

// Components of a key path (CP932), the first naming the hive: {"HKEY_CURRENT_USER", "Software",
// global, local}. An empty path or an empty component makes every operation fail.
using SettingsKey = std::vector<std::string>;

// The store's root; nullopt when there is no home folder (reads then miss and writes fail).
std::optional<std::filesystem::path> SettingsRoot();
// Test aid: a fixed root; an empty path returns to the environment's.
void SetSettingsRootForTesting(const std::filesystem::path& root);

// Folder of a key inside the root; nullopt for an invalid key or no root.
std::optional<std::filesystem::path> SettingsKeyFolder(const SettingsKey& key);

// The stored text of a value, nullopt when the key or value is missing or unreadable.
std::optional<std::string> ReadSetting(const SettingsKey& key, std::string_view name);
// Creates the key when missing and sets the value. With `flush` the change is synced to disk
// before this returns. False on failure, and then the stored values are unchanged.
bool WriteSetting(const SettingsKey& key, std::string_view name, std::string_view value, bool flush);
// Deletes the key with all its values and subkeys. True when the key is gone afterwards
// (also when it never existed); false for an invalid key or when deleting failed.
bool DeleteKey(const SettingsKey& key);

}  // namespace sorvin
