/*
 * Splits a command line into words and then fills in placeholders; a value put in after the split
 * stays within its word, even with blanks.
 */
#include "dialogs/devaids/command_words.h"

namespace sorvin {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> SplitCommandWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (char c : text) {
    if (c == '"') {
      // A quote also begins a word, so "" yields an empty one and a"b c"d yields ab cd. An
      // unclosed quote runs to the end.
      quoted = !quoted;
      in_word = true;
    } else if (IsBlank(c) && !quoted) {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

void SubstituteFirst(std::vector<std::string>& words, std::vector<TPlaceholder> placeholders) {
  std::vector<bool> done(placeholders.size(), false);
  for (std::string& word : words) {
    std::string out;
    size_t i = 0;
    while (i < word.size()) {
      bool replaced = false;
      for (size_t k = 0; k < placeholders.size() && !replaced; ++k) {
        // Each placeholder is used once across all words, and inserted values are not searched
        // again.
        if (done[k] || word.compare(i, placeholders[k].name.size(), placeholders[k].name) != 0) continue;
        out += placeholders[k].value;
        i += placeholders[k].name.size();
        done[k] = replaced = true;
      }
      if (!replaced) out += word[i++];
    }
    word = std::move(out);
  }
}

}  // namespace sorvin
