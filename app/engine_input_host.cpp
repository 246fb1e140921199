#include "app/engine_hosts.h"
#include "app/pending_steps.h"
#include "graphics/screen/screen_view.h"

namespace sorvin {
namespace {

// The input layer sees window client pixels; the scripts see front-buffer pixels. The
// presenter's view (scale, offset and margin) is the one mapping between the two, so the
// pointer lands where the picture is painted.
class EngineInputHost : public VmInputHost {
 public:
  bool MenuRequestInProgress() override { return pending::MenuRequestInProgress(); }
  int32_t WindowToPageX(int32_t x) override { return sorvin::WindowToPageX(x); }
  int32_t WindowToPageY(int32_t y) override { return sorvin::WindowToPageY(y); }
  int32_t PageToWindowX(int32_t x) override { return sorvin::PageToWindowX(x); }
  int32_t PageToWindowY(int32_t y) override { return sorvin::PageToWindowY(y); }
  bool IsWindowPointOnScreen(int32_t x, int32_t y) override {
    return sorvin::IsWindowPointOnScreen(x, y) != 0;
  }
  void CheckMenuItem(int32_t id, bool checked) override { pending::CheckMenuItem(id, checked); }
};

}  // namespace

VmInputHost* GetEngineInputHost() {
  static EngineInputHost host;
  return &host;
}

}  // namespace sorvin
