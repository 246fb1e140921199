// Calls the VM's own built-ins by name through the real dispatcher, with the arguments pushed
// first on top, and takes the one result off the stack as plain data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/vm/vm_fixture.h"

namespace sorvin::test {

struct BuiltinArg {
  int32_t type = kTypeInt;
  int32_t i = 0;
  float f = 0;
  std::string s;
};
inline BuiltinArg I(int32_t v) { return {kTypeInt, v, 0, ""}; }
inline BuiltinArg F(float v) { return {kTypeFloat, 0, v, ""}; }
inline BuiltinArg S(std::string v) { return {kTypeString, 0, 0, std::move(v)}; }

// The result of one call; an array's cells are listed as ints (float bits) or texts.
struct BuiltinResult {
  int32_t type = -1;
  int32_t i = 0;
  float f = 0;
  std::string s;
  int32_t dim3 = 0, dim2 = 0, dim1 = 0;
  std::vector<int32_t> cells;
  std::vector<std::string> texts;
};

class CoreBuiltinsFixture : public VmFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  BuiltinResult Call(std::string_view name, const std::vector<BuiltinArg>& args);
  // Pushes an array value (an owned reference) as the only argument of the next call.
  BuiltinResult CallWithValue(std::string_view name, const TValue& arg);
  // True when some report holds the text (given as UTF-8; reports are CP932).
  bool Reported(const char* utf8_part) const;
};

}  // namespace sorvin::test
