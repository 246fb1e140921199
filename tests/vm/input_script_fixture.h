// Assembled programs over the real dispatcher with the VM library's families and the input
// services, the input layer over the fake input host (a 100-pixel margin left of the picture) and
// a `step` built-in that plays one synthetic input record per call.
#pragma once

#include <string>
#include <vector>

#include "tests/host/input_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/vm/dispatcher_fixture.h"

namespace sorvin::test {

struct TInputStep {
  int32_t at;                           // ms after the start, on the real and on the VM clock
  int32_t x, y;                         // the pointer, window client pixels
  std::vector<uint32_t> messages = {};  // sent with the pointer's position, then the snapshot
  bool decide = false;                  // a pending decide for the stepping thread
};

// step(): plays the next record and traces "@at"; gives 0 when none is left, else 1.
// frame_values(): traces "+" and the int values above the current frame's base ("+0,7,").
class InputScriptFixture : public DispatcherFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads START.SNO with $main@T (the body, then return) and the other functions, plays the
  // steps on the main thread and gives the trace.
  const std::vector<std::string>& Play(const std::string& main_body, const std::string& functions,
                                       std::vector<TInputStep> steps);
  // $name@T: optionally traces its extra values, then traces its name and its n int arguments
  // ("name,1,2,"), and returns tag.
  static std::string Handler(const std::string& name, int n, int tag, bool extras = false);
  // Pushes the function codes of the names (the first argument last) and calls the built-in.
  static std::string CallWithHandlers(const std::string& builtin, const std::vector<std::string>& names);

 private:
  TempFolder settings_;
};

}  // namespace sorvin::test
