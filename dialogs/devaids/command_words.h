// A command template turned into an argument vector: the author's editor line is split into
// words before anything is put into it, so a file name can never become more words or a command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorvin {

// The text is UTF-8, so no byte of a blank or quote is part of a character. Blanks (spaces, tabs) separate
// words; a double-quoted stretch belongs to its word and may hold blanks (the quotes themselves are dropped).
// Empty quotes make an empty word.
std::vector<std::string> SplitCommandWords(std::string_view text);

// One placeholder and what stands in for it.
struct TPlaceholder {
  std::string_view name;  // e.g. "%fn%"
  std::string value;
};

// Replaces the first occurrence of each placeholder in the words (in word order). Only the
// template is searched: inserted text is never looked at again.
void SubstituteFirst(std::vector<std::string>& words, std::vector<TPlaceholder> placeholders);

}  // namespace sorvin
