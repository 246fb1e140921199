#include "graphics/text/line_breaker.h"

#include <vector>

#include "platform/sjis.h"

namespace sorvin {
namespace {

constexpr std::string_view kOpenQuote = "\x81\x75", kCloseQuote = "\x81\x76";
constexpr std::string_view kOpenParen = "\x81\x69", kCloseParen = "\x81\x6A";

// Whether the characters before `at` must be moved to the next line (K = 0: no line may end
// with an opener nor be followed by a forbidden line head; otherwise the last column is kept
// for line-head characters), and how many characters move: 0, 1 or 2.
size_t CharsToMoveBack(std::string_view text, size_t at, const std::vector<size_t>& starts, int64_t line_w,
                       int32_t avail, const TLineBreakRules& r) {
  if (starts.empty()) return 0;
  const TKinsokuLists& l = *r.lists;
  const size_t prev = starts.back();
  const bool next_head = IsListedAt(l.head, text, at);
  bool needed;
  if (r.kinsoku == 0)
    needed = IsListedAt(l.end, text.substr(0, at), prev) || next_head;
  else
    needed = line_w + 2 * int64_t{r.char_width} > avail && !(IsListedAt(l.head, text, prev) && !next_head);
  if (!needed || starts.size() < 2) return 0;
  if (!IsListedAt(l.end, text.substr(0, at), starts[starts.size() - 2])) return 1;
  return r.kinsoku != 0 ? 2 : 0;
}

}  // namespace

TLineBreak BreakLine(std::string_view text, int32_t avail, bool at_line_start, int32_t indent,
                     const TLineBreakRules& r, const std::function<int32_t(uint32_t)>& width) {
  TLineBreak out{0, indent};
  std::vector<size_t> starts;
  int64_t line_w = 0;
  size_t i = 0;
  bool adjust = true;
  while (i < text.size()) {
    const size_t len = sjis::CharLength(text, i);
    const int64_t cum = line_w + width(sjis::CharIndexAt(text, i));
    const bool must_take = at_line_start && starts.empty();
    const bool prev_end = !starts.empty() && IsListedAt(r.lists->end, text.substr(0, i), starts.back());
    if (!must_take && r.kinsoku >= 2 && cum > int64_t{avail} - 2 * int64_t{r.kinsoku} * r.char_width &&
        !prev_end && !IsListedAt(r.lists->head, text, i)) {
      adjust = false;
      break;
    }
    if (!must_take && cum > avail) break;
    const std::string_view c = text.substr(i, len);
    if (c == kOpenQuote || (r.bracket && c == kOpenParen))
      out.indent = r.space_indent ? static_cast<int32_t>(r.indent_offset + cum) : 0;
    else if (c == kCloseQuote || (r.bracket && c == kCloseParen))
      out.indent = 0;
    starts.push_back(i);
    line_w = cum;
    i += len;
  }
  if (adjust) {
    size_t back = CharsToMoveBack(text, i, starts, line_w, avail, r);
    // A line at the indent keeps at least one character, or it would never get shorter.
    if (at_line_start && back >= starts.size()) back = 0;
    if (back > 0) i = starts[starts.size() - back];
  }
  out.bytes = i;
  return out;
}

}  // namespace sorvin
