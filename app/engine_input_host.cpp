#include "app/engine_hosts.h"
#include "host/menus.h"
#include "vm/save/menu_requests.h"

namespace sorvin {
namespace {

// What the input layer asks above the VM: whether a menu request is being served, and the
// menu's check marks. The pointer mapping is pushed down by the presenter instead.
class EngineInputHost : public VmInputHost {
 public:
  bool MenuRequestInProgress() override { return GetMenuRequestInProgress() != 0; }
  void CheckMenuItem(int32_t id, bool checked) override { sorvin::CheckMenuItem(id, checked); }
};

}  // namespace

VmInputHost* GetEngineInputHost() {
  static EngineInputHost host;
  return &host;
}

}  // namespace sorvin
