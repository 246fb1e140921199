// The env file: the game's own configuration ("sorvin.env", and the uninstaller's
// "install.env"), read once into a list of key/value entries and read-only afterwards.
// Lookups compare keys byte for byte and the first entry of a key answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sorvin {

struct TEnvEntry {
  std::string key;    // as written in the file (CP932)
  std::string value;  // with every single-byte '|' turned into a space
  TEnvEntry* next = nullptr;
};

// Opens the file through the data sets (Ffopen) and appends its entries. 0 when read, -1 when
// the file did not open. The first call registers FreeEnvFile as an exit handler.
int LoadEnvFile(std::string_view name);
// Parses the bytes of an env file and appends its entries; always 0.
int LoadEnvFromBytes(std::string_view bytes);

// First entry of the list, in file order (null when empty).
const TEnvEntry* EnvEntries();

// atoi of the first entry's value (saturated), or the default when no entry has the key.
int32_t GetEnvInt(std::string_view key, int32_t default_value);
// Clears the buffer and copies the value (or the default) cut to size - 1 bytes at a character
// boundary, always terminated. With size 0 nothing is written. Returns the buffer.
char* GetEnvString(std::string_view key, char* buffer, size_t size, std::string_view default_value);

// Frees every entry and leaves the list empty (an exit handler; also a test reset).
void FreeEnvFile();

}  // namespace sorvin
