#include "dialogs/option_writes.h"

#include "host/settings_registry.h"

namespace sorvin {

void StoreOptionWrites(const TOptionWrites& writes) {
  // A failed write leaves the option changed in memory, as the settings store promises.
  for (const TOptionWrite& w : writes) {
    if (w.is_text)
      WriteEngineRegString(w.name, w.text);
    else
      WriteEngineRegInt(w.name, w.value);
  }
}

}  // namespace sorvin
