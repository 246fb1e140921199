// The full-screen mode list of the screen-option dialog and of the configuration dialog's
// screen page, and the steps that put a chosen entry into force. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sorvin {

constexpr size_t kMaxDisplayModeChoices = 256;

struct TDisplayModeChoice {
  int32_t frequency = 0;          // 0: the display's default
  int32_t bits = 0;               // 0: default
  int32_t wide_class = 0;         // 0 standard, 1 16:10, 2 16:9
  int32_t width = 0, height = 0;  // 0: no size chosen, found by the wide class
  bool operator==(const TDisplayModeChoice&) const = default;
};

// The display's modes as choices (frequency, bits, width, height), at most 256. The display-mode
// work supplies them; without a source set the window system's list is used.
using DisplayModeSource = std::vector<TDisplayModeChoice> (*)();
DisplayModeSource SetDisplayModeSource(DisplayModeSource source);
std::vector<TDisplayModeChoice> QueryDisplayModeChoices();

struct TModeList {
  std::vector<std::string> labels;  // CP932
  std::vector<TDisplayModeChoice> choices;
  int32_t selected = 0;
};

// The standard entries, then every mode of at least 15 bits and at least the client size (only
// exactly the client size without DETECTWIDEMONITOR); the entry of the current settings is
// selected. At most 256 entries.
TModeList BuildModeList(std::span<const TDisplayModeChoice> modes);

// The full-screen settings now in force as a choice.
TDisplayModeChoice CurrentModeChoice();
// Puts a changed choice into force (leaving full screen first); false when it equals the
// current settings and nothing was done.
bool ApplyModeChoice(const TDisplayModeChoice& choice);

}  // namespace sorvin
