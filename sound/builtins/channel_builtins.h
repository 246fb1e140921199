// What the sound built-in files share.
#pragma once

#include <cstdint>

#include "vm/dispatch/builtin_registry.h"

namespace sorvin {

// One run of a waiting built-in on the channel's stream: waits while it plays, else gives 0.
int WaitOnChannel(TBuiltinCall& c, uint32_t& id);

}  // namespace sorvin
