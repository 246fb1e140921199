/*
 * Converts between the hand notation and numeric tile codes. A code is kind * 10 + copy, and a
 * kind is the suit's base plus the face, so 5p is kind 15 with codes 150-153. ParseMjHand places
 * the called groups first, then the concealed tiles, then the drawn one, and one Copies object
 * follows the whole hand so that later tiles continue the copy numbers of earlier ones.
 */
#include "tests/support/mahjong_hands.h"

#include <algorithm>
#include <stdexcept>

namespace sorvin::test {
namespace {

// Lies above every real code, the highest being 373 for the fourth 7z.
constexpr int32_t kEmpty = 600;

[[noreturn]] void Fail(std::string_view text, const std::string& why) {
  throw std::invalid_argument("hand \"" + std::string(text) + "\": " + why);
}

// Bases lie ten apart, so kind % 10 is the face again; -1 reports an unknown letter.
int32_t SuitBase(char suit) {
  switch (suit) {
    case 'm':
      return 0;
    case 'p':
      return 10;
    case 's':
      return 20;
    case 'z':
      return 30;
    default:
      return -1;
  }
}

struct Tile {
  int32_t kind;
  bool red;
};

// Digits followed by a suit letter, repeated; spaces are skipped.
std::vector<Tile> ParseTiles(std::string_view all, std::string_view part) {
  std::vector<Tile> tiles;
  std::string digits;
  for (char ch : part) {
    if (ch == ' ') continue;
    if (ch >= '0' && ch <= '9') {
      digits += ch;
      continue;
    }
    int32_t base = SuitBase(ch);
    if (base < 0 || digits.empty()) Fail(all, std::string("unexpected '") + ch + "'");
    // The digits had to wait for their letter, since only it gives the base: "46p" becomes kinds
    // 14 and 16.
    for (char d : digits) {
      int32_t face = d - '0';
      bool red = face == 0;
      if (red && base != 10) Fail(all, "only 0p is a red five");
      if (red) face = 5;
      if (base == 30 && face > 7) Fail(all, "honours are 1z-7z");
      tiles.push_back({base + face, red});
    }
    digits.clear();
  }
  if (!digits.empty()) Fail(all, "digits without a suit");
  return tiles;
}

// Copies in order of use; the red fives are copies 0 and 1 of 5p, so plain 5p take 2 and 3 first.
struct Copies {
  int32_t used[40] = {};
  bool red_used[2] = {};
  int32_t Code(const Tile& t) {
    int32_t k = t.kind;
    if (k == 15) {
      if (t.red) {
        int32_t c = red_used[0] ? 1 : 0;
        red_used[c] = true;
        return 150 + c;
      }
      // Plain 5p come out as 152, 153, 151, 150, leaving the red codes until last.
      static constexpr int32_t kPlainOrder[] = {2, 3, 1, 0};
      return 150 + kPlainOrder[std::min(used[k]++, 3)];
    }
    // Copies count up from 0, and the clamp keeps the code inside its kind.
    return k * 10 + std::min(used[k]++, 3);
  }
};

}  // namespace

MjHandSlots ParseMjHand(std::string_view text) {
  MjHandSlots h;
  h.tiles.fill(kEmpty);
  h.callFlags.fill(0);
  h.calledMarks.fill(0);
  std::vector<std::string_view> parts;
  size_t from = 0;
  for (size_t bar; (bar = text.find('|', from)) != std::string_view::npos; from = bar + 1)
    parts.push_back(text.substr(from, bar - from));
  // The text after the last bar, or all of it without bars, so parts[0] exists even for an empty
  // hand.
  parts.push_back(text.substr(from));

  Copies copies;
  int32_t slot = 0;
  for (size_t g = 1; g < parts.size(); ++g) {
    std::string_view part = parts[g];
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    size_t space = part.find(' ');
    std::string_view word = part.substr(0, space);
    std::vector<Tile> tiles = ParseTiles(text, space == std::string_view::npos ? "" : part.substr(space));
    bool kan = word == "kan" || word == "ankan";
    if (word != "chi" && word != "pon" && !kan) Fail(text, "unknown group \"" + std::string(word) + "\"");
    // Each group fills three slots, so groups start at 0, 3, 6 or 9; a fifth would start at 12 and
    // run past the 14 slots.
    if (tiles.size() != (kan ? 4u : 3u) || slot > 9) Fail(text, "bad group \"" + std::string(part) + "\"");
    // A chi may be written in any order: "423m" is stored as 2, 3, 4, and its callFlags number the
    // tiles 1-3 in that order.
    std::sort(tiles.begin(), tiles.end(), [](const Tile& a, const Tile& b) { return a.kind < b.kind; });
    for (int32_t i = 0; i < 3; ++i) {
      if (kan) {
        h.tiles[slot + i] = tiles[0].kind * 10 + i;  // as a kan is stored: copies 0-2, the 4th implied
      } else {
        h.tiles[slot + i] = copies.Code(tiles[i]);
      }
      h.callFlags[slot + i] = word == "chi" ? i + 1 : word == "pon" ? 4 : word == "kan" ? 5 : -1;
    }
    // The kan's codes bypassed Copies, so all four copies are marked as used here, although only
    // three are stored.
    if (kan) copies.used[tiles[0].kind] = 4;
    // The called mark goes on a chi's lowest tile and on the third slot of a pon or kan; an ankan
    // gets none.
    if (word == "chi") h.calledMarks[slot] = 1;
    if (word == "pon" || word == "kan") h.calledMarks[slot + 2] = 1;
    slot += 3;
  }

  std::string_view concealed = parts[0];
  std::string_view drawn;
  if (size_t plus = concealed.find('+'); plus != std::string_view::npos) {
    drawn = concealed.substr(plus + 1);
    concealed = concealed.substr(0, plus);
  }
  std::vector<int32_t> codes;
  for (const Tile& t : ParseTiles(text, concealed)) codes.push_back(copies.Code(t));
  // Sorted by code after the copies are assigned, so a red five (150) comes before a plain one
  // (152).
  std::sort(codes.begin(), codes.end());
  // Without "+" a full concealed part may run into slot 13.
  int32_t room = drawn.empty() ? 14 : 13;
  // With a "+" tile only slots up to 12 may be filled, which keeps 13 free for it. Slots left over
  // stay kEmpty.
  if (slot + static_cast<int32_t>(codes.size()) > room) Fail(text, "more than 14 tiles");
  for (int32_t c : codes) h.tiles[slot++] = c;
  if (!drawn.empty()) {
    std::vector<Tile> last = ParseTiles(text, drawn);
    if (last.size() != 1) Fail(text, "\"+\" takes one tile");
    h.tiles[13] = copies.Code(last[0]);
  }
  return h;
}

// No copies are tracked here, so repeated tiles give equal codes: "11m" is 10, 10.
std::vector<int32_t> MjTileCodes(std::string_view text) {
  std::vector<int32_t> codes;
  for (const Tile& t : ParseTiles(text, text)) codes.push_back(t.red ? 150 : t.kind * 10);
  return codes;
}

std::string MjKindsText(const int32_t* kinds) {
  std::string out;
  char suit = 0;
  for (int32_t i = 0; i < 14 && kinds[i] != -1; ++i) {
    int32_t k = kinds[i];
    char s = k < 10 ? 'm' : k < 20 ? 'p' : k < 30 ? 's' : 'z';
    // A suit letter follows its digits, so it is written when the suit changes and once more after
    // the loop for the last run.
    if (suit && s != suit) out += suit;
    suit = s;
    out += static_cast<char>('0' + k % 10);
  }
  if (suit) out += suit;
  return out;
}

}  // namespace sorvin::test
