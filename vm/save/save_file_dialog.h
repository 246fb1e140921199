// Saving and loading by a file name the player picks, through the engine's file chooser.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace sorvin {

// The name offered for a save: the title, then the date and time, ".sav"; every character that
// a file name cannot hold becomes its full-width form (CP932, character by character).
std::string ProposedSaveName(std::string_view title, const std::tm& when);

// 0 when a file was chosen (its save name goes to `path`), 1 otherwise. The chooser starts in the
// folder of the last choice, at first the save folder.
int32_t SaveFileDialog(std::string& path, bool save, std::string_view title);

// Test aid: the next dialog starts in the save folder again.
void ForgetSaveDialogFolder();

}  // namespace sorvin
