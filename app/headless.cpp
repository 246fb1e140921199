#include "app/headless.h"

#include <cstdlib>

namespace sorvin {

int RunEngineHeadless(TEngineOptions options, BoxBackend* boxes) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SetBoxBackend(boxes);
  options.screen_boxes = false;
  return RunEngine(options);
}

}  // namespace sorvin
