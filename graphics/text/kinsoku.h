// Line-breaking lists: characters that must not begin a line and characters that must not end
// one. Only two-byte characters can be listed, and only whole characters of a list count, so
// a one-byte character or a pair of bytes straddling two characters never matches.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvin {

struct TKinsokuLists {
  std::string head;  // GYOUTOUKINSOKU: must not begin a line
  std::string end;   // GYOUMATUKINSOKU: must not end a line
};

// The env lists (or their defaults), read once, each at most 255 bytes.
const TKinsokuLists& KinsokuLists();
// Replaces the lists (tests); null reads the env again on the next use.
void SetKinsokuListsForTesting(const TKinsokuLists* lists);

// The character that starts at pos of text is a two-byte character of the list.
bool IsListedAt(std::string_view list, std::string_view text, size_t pos);
bool IsLineHeadProhibited(std::string_view text);
bool IsLineEndProhibited(std::string_view text);

}  // namespace sorvin
