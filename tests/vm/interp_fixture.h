// Assembled programs run on the real threads and tick over the fake host, with the real input
// layer over a fake input host. Resets every piece of engine state the interpreter touches,
// captures script errors and checks for leaked objects.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/crc32.h"
#include "tests/host/input_fixture.h"
#include "tests/support/assembler.h"
#include "tests/support/fake_vm_host.h"
#include "vm/dispatch/builtin_seam.h"
#include "vm/errors/script_error.h"
#include "vm/exec/call_targets.h"
#include "vm/exec/interpreter.h"
#include "vm/exec/run_mode.h"
#include "vm/exec/script_thread.h"
#include "vm/exec/skip_modes.h"
#include "vm/exec/vm_clock.h"
#include "vm/objects/read_marks.h"
#include "vm/objects/script_object.h"
#include "vm/values/value_stack.h"
#include "vm/values/var_table.h"

namespace sorvin::test {

// Built-in ids of the test programs (`syscall 1 1` and so on).
enum TestBuiltin : uint32_t { kTimeWait = 1, kRecord = 2, kThreadCreate = 3, kThreadCreateChild = 4 };

// Values passed to the record built-in, in call order (its int argument; strings give -1).
std::vector<int32_t>& RecordedValues();

class InterpFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Assembles and installs the object; fails the test on an assembly or format error.
  TScriptObject* Load(const std::string& source, const std::string& name = "TEST.SNO");
  // A thread whose frame 0 starts at the function.
  TScriptThread* StartThread(const std::string& function, int32_t id);
  // Main thread at "$main@T", run to the end of the run.
  int32_t RunMain(const std::string& source);

  TValue* Global(const std::string& name);
  int32_t GlobalInt(const std::string& name);

  static std::vector<std::string>& errors();

  // Through the input hook, as the pump delivers them; stamped with the last tick's clock.
  static void Key(uint32_t vk, bool down);
  static void WheelNotch(bool up);

  FakeVmHost host;
  FakeInputHost input;

 private:
  int64_t live_at_start_ = 0;
  ScriptErrorSink previous_sink_ = nullptr;
  TBuiltinLookup previous_lookup_ = nullptr;
};

}  // namespace sorvin::test
