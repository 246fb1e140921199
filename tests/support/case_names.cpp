/*
 * Turns free text into a name by joining its alphanumeric runs; leading and trailing separators
 * leave no underscore.
 */
#include "tests/support/case_names.h"

#include <cctype>

namespace sorvin::test {

std::string TestNameFromWords(std::string_view words) {
  std::string name;
  bool gap = false;
  for (char c : words) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      if (gap && !name.empty()) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name;
}

}  // namespace sorvin::test
