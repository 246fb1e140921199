// The headless mode of the tests: the same program under SDL's dummy drivers, with boxes
// answered by a backend the test installs. Never used by the shipped program's own start.
#pragma once

#include "app/startup.h"
#include "platform/boxes.h"

namespace sorvin {

// Installs `boxes` (not owned; it must outlive the process end) and runs the engine.
int RunEngineHeadless(TEngineOptions options, BoxBackend* boxes);

}  // namespace sorvin
