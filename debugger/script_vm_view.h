// The debugger's view of the running script VM: the current thread, frame and object.
#pragma once

#include "debugger/debugger_link.h"

namespace sorvin {

class ScriptVmView : public DebugVmView {
 public:
  int32_t ThreadId() override;
  int32_t Depth() override;
  bool CurrentObject(std::string& name, uint32_t& key) override;
  TValue* FindVariable(uint32_t name) override;
  TValue* FrameSlot(int32_t index) override;
};

}  // namespace sorvin
