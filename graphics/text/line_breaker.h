// One line of a message: how much of the pending text fits the rest of the window, with the
// KINSOKU_TYPE rules, and the hanging indent that opening and closing quotes set on the way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "graphics/text/kinsoku.h"

namespace sorvin {

struct TLineBreakRules {
  int32_t kinsoku = 0;     // KINSOKU_TYPE
  int32_t char_width = 0;  // the style's half-width character width
  bool space_indent = true;
  int32_t indent_offset = 0;
  bool bracket = false;  // parentheses set and clear the indent as quotes do
  const TKinsokuLists* lists = nullptr;
};

struct TLineBreak {
  size_t bytes = 0;    // taken from the front of the text
  int32_t indent = 0;  // the indent after the taken characters
};

// avail: window right - cursor x. at_line_start: the cursor stands at the indent, so at least
// one character is taken (a character wider than the window gets a line of its own instead of
// breaking for ever). width gives a character's layout width from its CP932 index.
TLineBreak BreakLine(std::string_view text, int32_t avail, bool at_line_start, int32_t indent,
                     const TLineBreakRules& rules, const std::function<int32_t(uint32_t)>& width);

}  // namespace sorvin
