/*
 * Tells whether a character may stand at the start or end of a line, from two lists that are read
 * on first use and then kept. Both tests look at the first character of the given text.
 */
#include "graphics/text/kinsoku.h"

#include <optional>

#include "host/env_file.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

constexpr size_t kListBuffer = 256;

std::optional<TKinsokuLists> g_lists;

std::string ReadList(std::string_view key, const char* utf8_default) {
  char buffer[kListBuffer];
  return GetEnvString(key, buffer, sizeof buffer, Jp(utf8_default));
}

}  // namespace

const TKinsokuLists& KinsokuLists() {
  if (!g_lists) {
    g_lists = TKinsokuLists{
        ReadList("GYOUTOUKINSOKU",
                 "ー、。，．」』）？！ぁぃぅぇぉっゃゅょゎァィゥェォャュョヮヵヶ゛゜ゝゞヽヾ〟・…：；‐】〕］"
                 "｝〉》"),
        ReadList("GYOUMATUKINSOKU", "「『（【‘“〔［｛〈《"),
    };
  }
  return *g_lists;
}

// A reset destroys the stored lists, so a reference from KinsokuLists must not be kept across this
// call.
void SetKinsokuListsForTesting(const TKinsokuLists* lists) {
  if (lists)
    g_lists = *lists;
  else
    g_lists.reset();
}

bool IsListedAt(std::string_view list, std::string_view text, size_t pos) {
  if (pos >= text.size() || sjis::CharLength(text, pos) != 2) return false;
  const std::string_view c = text.substr(pos, 2);
  // Steps by whole characters: in a list 81 75 81 69 the pairs tried are 81 75 and 81 69, not 75
  // 81 from the middle.
  for (size_t i = 0; i < list.size(); i += sjis::CharLength(list, i))
    if (sjis::CharLength(list, i) == 2 && list.substr(i, 2) == c) return true;
  return false;
}

bool IsLineHeadProhibited(std::string_view text) { return IsListedAt(KinsokuLists().head, text, 0); }
bool IsLineEndProhibited(std::string_view text) { return IsListedAt(KinsokuLists().end, text, 0); }

}  // namespace sorvin
