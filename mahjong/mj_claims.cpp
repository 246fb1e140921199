// Kan, pon and chi on a player's hand. The work is done on a copy that is written back only
// when the new group fits in slots 0-13 and the tiles it needs are there, so a refused call
// changes nothing.
#include <algorithm>
#include <climits>

#include "mahjong/mj_hand_ops.h"
#include "mahjong/mj_table_rules.h"

namespace sorvin::mj {
namespace {

constexpr int32_t kCleared = INT32_MIN;  // sorts before every code

bool IsTileCode(int32_t code) { return IsMjTileRange(code) && IsValidMjKind(code / 10) && code % 10 <= 3; }

// Swaps the first tile of the kind at or after slot s into s; false when there is none.
bool PullKindInto(TMjHand& h, int32_t s, int32_t kind) {
  for (int32_t j = s; j < kMjHandSlots; ++j) {
    if (MjKindOf(h.tiles[j]) == kind) {
      std::swap(h.tiles[s], h.tiles[j]);
      return true;
    }
  }
  return false;
}

void SetGroup(TMjHand& h, int32_t at, int32_t kind, int32_t flag) {
  for (int32_t i = 0; i < 3; ++i) {
    h.tiles[at + i] = kind * 10 + i;
    h.callFlags[at + i] = flag;
  }
}

// Kan groups among the called groups: first slots flagged -1 or 5.
int32_t KanGroups(const TMjHand& h) {
  int32_t n = 0;
  for (int32_t g = 0; g < CalledGroupSlots(h); g += 3) {
    n += h.callFlags[g] == kMjClosedKan || h.callFlags[g] == kMjOpenKan;
  }
  return n;
}

int32_t OpenMarkSlot(const TMjModule& m) {
  return HumanViewMarkSlot(MjPlayerCount(m.records.table), m.records.table.lastDiscarder);
}

// The kan itself on the copy; false when it cannot be made.
bool MakeKan(TMjModule& m, TMjHand& h, int32_t kind, bool closed, bool added) {
  const int32_t e = CalledSlotCount(h);
  int32_t of_kind = 0;
  for (int32_t s = 0; s < kMjHandSlots; ++s) {
    if (MjKindOf(h.tiles[s]) != kind) continue;
    h.tiles[s] = kCleared;
    of_kind += s >= e;
  }
  if (added) {
    int32_t g = 0;
    while (g < e && h.tiles[g] != kCleared) g += 3;
    if (g >= e || g > kMjHandSlots - 3) return false;
    SetGroup(h, g, kind, kMjOpenKan);
  } else {
    // At least three tiles of the kind, or the new group would overwrite other tiles.
    if (e > kMjHandSlots - 3 || of_kind < 3) return false;
    SortSlotsFrom(h, e);
    SetGroup(h, e, kind, closed ? kMjClosedKan : kMjOpenKan);
    if (!closed) h.calledMarks[e + OpenMarkSlot(m)] = 1;
  }
  std::replace(h.tiles, h.tiles + kMjHandSlots, kCleared, kMjEmptySlot);
  return true;
}

}  // namespace

int32_t HumanViewMarkSlot(int32_t player_count, int32_t discarder) {
  if (player_count == 3) return discarder == 0 ? 2 : discarder == 1 || discarder == kMjHuman ? 0 : 1;
  if (player_count == 4 && discarder >= 0 && discarder <= 2) return 2 - discarder;
  return 1;
}

int32_t DoKan(TMjModule& m, int32_t p, int32_t tile) {
  TMjPlayer* player = SeatedPlayer(m, p);
  if (!player || !IsTileCode(tile)) return 0;
  TMjHand h = player->hand;
  const int32_t kind = tile / 10;
  const int32_t kans_before = KanGroups(h);
  bool closed = h.tiles[kMjHandSlots - 1] != kMjEmptySlot;
  for (int32_t s = 0; s < kMjHandSlots && closed; ++s) {
    if (MjKindOf(h.tiles[s]) == kind && h.callFlags[s] != kMjConcealed) closed = false;
  }
  if (h.tiles[kMjHandSlots - 1] == kMjEmptySlot) h.tiles[kMjHandSlots - 1] = tile;
  bool added = false;
  for (int32_t s = 0; s < CalledSlotCount(h); ++s) added = added || MjKindOf(h.tiles[s]) == kind;
  if (!MakeKan(m, h, kind, closed, added)) return 0;
  SortSlotsFrom(h, CalledSlotCount(h));
  player->hand = h;
  TMjTableState& t = m.records.table;
  ++t.kanCount;
  t.kanJustMade = 1;
  if (t.kanCount == 4 && kans_before == 3) t.kanCount = -1;  // no fifth kan
  return closed ? 1 : 0;
}

int32_t DoPon(TMjModule& m, int32_t p, int32_t tile) {
  TMjPlayer* player = SeatedPlayer(m, p);
  if (!player || !IsTileCode(tile)) return 0;
  TMjHand h = player->hand;
  const int32_t kind = tile / 10;
  h.tiles[kMjHandSlots - 1] = tile;
  const int32_t e = CalledSlotCount(h);
  if (e > kMjHandSlots - 3) return 0;
  for (int32_t s = e; s < e + 3; ++s) {
    if (!PullKindInto(h, s, kind)) return 0;
    h.callFlags[s] = kMjPon;
  }
  h.calledMarks[e + OpenMarkSlot(m)] = 1;
  SortSlotsFrom(h, e + 3);
  player->hand = h;
  return 0;
}

int32_t DoChi(TMjModule& m, int32_t p, int32_t tile, int32_t first) {
  TMjPlayer* player = SeatedPlayer(m, p);
  if (!player || !IsTileCode(tile)) return 0;
  const int32_t kind = tile / 10;
  // The run must lie in one suit and hold the claimed tile.
  if (!IsMjSuitKind(first) || MjFaceOf(first) > 7 || kind < first || kind > first + 2) return 0;
  TMjHand h = player->hand;
  const int32_t e = CalledSlotCount(h);
  if (e > kMjHandSlots - 3) return 0;
  h.tiles[kMjHandSlots - 1] = h.tiles[e];
  h.tiles[e] = tile;
  for (int32_t pos = 0; pos < 3; ++pos) {
    const int32_t s = e + pos;
    if (!PullKindInto(h, s, first + pos)) return 0;
    h.callFlags[s] = kMjChiFirst + pos;
    if (first + pos == kind) h.calledMarks[s] = 1;
  }
  SortSlotsFrom(h, e + 3);
  player->hand = h;
  return 0;
}

}  // namespace sorvin::mj
