// A current thread stand-in for the value-store tests: one stack, one thread table, one frame.
// Resets the engine-wide tables and captures script errors; checks that no string or array
// outlives the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vm/errors/script_error.h"
#include "vm/exec/exec_context.h"
#include "vm/exec/run_mode.h"
#include "vm/values/value_stack.h"
#include "vm/values/var_table.h"

namespace sorvin::test {

class VmFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    live_at_start_ = LiveValueObjects();
    errors().clear();
    previous_sink_ = SetScriptErrorSink([](const std::string& t) { errors().push_back(t); });
    SetRunMode(0);
    InitValueStack(stack_);
    InitVarTable(thread_vars_);
    InitVarTable(EternalVariables());
    InitVarTable(GlobalVariables());
    SetExecContext(TExecContext{&stack_, &thread_vars_, &base_, &top_, &code_position_});
  }
  void TearDown() override {
    FreeValueStack(stack_, top_);
    FreeVarTable(thread_vars_);
    FreeVarTable(EternalVariables());
    FreeVarTable(GlobalVariables());
    ReleaseValue(*ScratchValue());
    SetExecContext(TExecContext{});
    SetScriptErrorSink(previous_sink_);
    SetRunMode(-2);
    EXPECT_EQ(LiveValueObjects(), live_at_start_) << "strings or arrays leaked";
  }

  static std::vector<std::string>& errors() {
    static std::vector<std::string> e;
    return e;
  }

  TValueStack stack_;
  TVarTable thread_vars_;
  int32_t base_ = 1, top_ = 1;
  uint8_t* code_position_ = nullptr;

 private:
  int64_t live_at_start_ = 0;
  ScriptErrorSink previous_sink_ = nullptr;
};

}  // namespace sorvin::test
