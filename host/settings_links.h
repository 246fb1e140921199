// What the settings accessors reach above the host layer: the run mode, the skip-read-only
// flag, the sound layer's master volumes, the message engine's text speed override, the menu
// the desktop size and the settings dialogs. Start-up fills these in; until then each answers neutrally
// (product mode, no flag, no sound, no override, no menu, the platform's desktop size).
#pragma once

#include <cstdint>

namespace sorvin {

enum class TVolumeKind : int32_t { kMusic, kVoice, kSound };

struct SettingsLinks {
  bool (*is_product_mode)() = nullptr;
  int32_t (*get_fast_mode_flag)() = nullptr;
  void (*set_fast_mode_flag)(int32_t value) = nullptr;
  void (*apply_master_volume)(TVolumeKind kind, int32_t volume) = nullptr;
  // -1 when no override is in force.
  int32_t (*text_speed_override)() = nullptr;
  void (*enable_menu_item)(int32_t id, bool enabled) = nullptr;
  // The primary screen's size in pixels; false when it cannot be told.
  bool (*desktop_size)(int32_t* width, int32_t* height) = nullptr;
  // The volume and speed dialogs the scripts may open; nothing happens until they exist.
  void (*run_volume_dialog)() = nullptr;
  void (*run_speed_dialog)() = nullptr;
};

// Replaces every link at once; a null member keeps its neutral answer.
void SetSettingsLinks(const SettingsLinks& links);
const SettingsLinks& GetSettingsLinks();

}  // namespace sorvin
