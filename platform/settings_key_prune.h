// Removing a settings key only when nothing is left in it, as a key with no subkeys and no
// values is deleted on Windows. Used by the uninstaller after it deleted a game's own key.
#pragma once

#include "platform/settings_store.h"

namespace sorvin {

enum class TKeyPruneResult { kRemoved, kNotEmpty, kMissing, kFailed };

// A key is empty when its folder holds no subkey and its values file (if any) no value line.
TKeyPruneResult DeleteKeyIfEmpty(const SettingsKey& key);

}  // namespace sorvin
