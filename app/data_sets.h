// The data sets in lookup order: the development sets that decide the run mode, and the game's
// other sets registered after the settings file was found.
#pragma once

#include <string>
#include <vector>

namespace sorvin {

// "base12", "base11", ..., "base1", "base": the order in which numbered sets are registered.
std::vector<std::string> NumberedDataSetNames(const std::string& base);

// Registers "update12".."update", "fastdata12".."fastdata" and decides the run mode: a folder
// with files among them gives development mode, archives alone give product mode.
void DecideRunMode();

// The "scenario", "data", "slowdata", "stream" and "voice" sets; in development mode each of the
// last four is first copied into the disk cache (the cache is a no-op without a cache folder).
void RegisterGameDataSets();

}  // namespace sorvin
