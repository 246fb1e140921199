/*
 * Selects the headless drivers and installs the box backend before starting the engine, with
 * screen boxes off.
 */
#include "app/headless.h"

#include "platform/process.h"

namespace sorvin {

int RunEngineHeadless(TEngineOptions options, BoxBackend* boxes) {
  SelectHeadlessDrivers();
  SetBoxBackend(boxes);
  options.screen_boxes = false;
  return RunEngine(options);
}

}  // namespace sorvin
