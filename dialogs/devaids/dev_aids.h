// Start-up's entry to the developer aids: the settings they use, the message engine's record
// sink, the error reporter's editor jump and watch refresh, and the status strip.
#pragma once

#include <string>

namespace sorvin {

struct TDevAidSettings {
  std::string editor_command;  // registry Editor as start-up settled it
  std::string watch_list;      // registry WatchList
};

// Installs the aids; each keeps to development mode by itself (the compiler launch excepted).
void InstallDeveloperAids(const TDevAidSettings& settings);

// Development mode: the status strip under the game picture with its first hint.
void CreateStatusStrip();

// Test aid: the message engine and the error reporter without the aids again.
void UninstallDeveloperAidsForTesting();

}  // namespace sorvin
