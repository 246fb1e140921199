// Process-level services for start-up: the current folder (changed once, by the start-up retry),
// termination signals turned into a flag that the main thread polls, and the file-system facts
// behind the development disk cache.
#pragma once

#include <string>

namespace sorvin {

// The current folder as an absolute host path ("" when it cannot be told).
std::string CurrentHostFolder();
// False when the folder cannot be entered.
bool ChangeCurrentHostFolder(const std::string& host_path);

// SIGINT and SIGTERM only set a flag from then on; the main thread asks for it while it pumps
// and runs the orderly shutdown itself. Installed before the window system starts, so that it
// leaves these signals alone.
void InstallTerminationSignals();
bool TerminationRequested();

// The window system's and audio device's null drivers for this process (headless test runs);
// must be called before either starts.
void SelectHeadlessDrivers();

// True when both paths exist and lie on the same file system.
bool OnSameFileSystem(const std::string& a, const std::string& b);
// True for a read-only mount or an optical disc file system (what the disk cache speeds up).
bool OnSlowOrReadOnlyMedium(const std::string& host_path);

}  // namespace sorvin
