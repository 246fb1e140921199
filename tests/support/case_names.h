// Readable names for the cases of a parameterised table: the case's own `what`, each run of
// characters a test name cannot hold made one "_" ("a left click decides" -> "a_left_click_decides"),
// so that ctest lists what a case is about instead of its bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace sorvin::test {

std::string TestNameFromWords(std::string_view words);

// INSTANTIATE_TEST_SUITE_P(Table, Suite, Values(...), NameFromWhat{}) for cases with a `what`.
struct NameFromWhat {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return TestNameFromWords(info.param.what);
  }
};

}  // namespace sorvin::test
