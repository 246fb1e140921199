/*
 * Keeps the wall in one array split by next: used-up positions before it, undrawn tiles from it to
 * size - 1. Plain draws start at the front and searches by kind at the back, and both take their
 * tile through TakeAt, which moves next on. A reservation marks a tile in place. The two count
 * arrays have to follow each draw, return and reservation.
 */
#include "mahjong/mj_wall.h"

#include <utility>

#include "mahjong/mj_random_draw.h"

namespace sorvin::mj {
namespace {

// A code the wall can hold: a valid kind and copy 0-3 (the red fives are copies of 5p).
bool IsWallTile(int32_t code) { return IsMjTileRange(code) && IsValidMjKind(code / 10) && code % 10 <= 3; }

// Takes the tile at an undrawn position: the tile at the next draw moves into its place, and the
// taken tile is kept at the used-up position.
int32_t TakeAt(TMjWall& w, int32_t at) {
  int32_t t = w.tiles[at];
  // The reserved mark travels with the moved tile, and for at = next the moves cancel out. The
  // counts are left to the callers, which know whether the tile was free.
  w.tiles[at] = w.tiles[w.next];
  w.reserved[at] = w.reserved[w.next];
  w.tiles[w.next] = t;
  w.reserved[w.next] = 0;
  ++w.next;
  return t;
}

// The undrawn position of the lowest-placed tile of the kind passing the test, or -1.
template <class Test>
int32_t FindFromBottom(const TMjWall& w, int32_t kind, Test&& test) {
  for (int32_t i = w.size - 1; i >= w.next && i >= 0; --i) {
    if (MjKindOf(w.tiles[i]) == kind && test(w.reserved[i] != 0)) return i;
  }
  return -1;
}

}  // namespace

void ClearWall(TMjWall& w) {
  for (int32_t i = 0; i < kMjWallPositions; ++i) {
    w.tiles[i] = kMjEndOfList;
    w.reserved[i] = 0;
  }
  for (int32_t k = 0; k < kMjKindSlots; ++k) w.freeCount[k] = w.allCount[k] = 0;
  w.next = 0;
  w.size = 0;
}

int32_t TileSetCount(int32_t player_count, int32_t kind) {
  if (!IsValidMjKind(kind)) return 0;
  if (player_count == 3 && kind >= 2 && kind <= 8) return 0;
  return 4;
}

// 34 kinds of 4 give 136; three players lose seven kinds, 28 tiles, which leaves 108.
int32_t WallSizeFor(int32_t player_count) { return player_count == 3 ? 108 : 136; }

void NewWall(TMjModule& m) {
  TMjWall& w = m.wall;
  const int32_t players = MjPlayerCount(m.records.table);
  ClearWall(w);
  for (int32_t k = 0; k < kMjKindSlots; ++k) {
    int32_t n = TileSetCount(players, k);
    w.freeCount[k] = w.allCount[k] = n;
    for (int32_t copy = 0; copy < n; ++copy) w.tiles[w.size++] = k * 10 + copy;
  }
  for (int32_t pass = 0; pass < 2; ++pass) {
    for (int32_t i = 0; i < w.size; ++i) std::swap(w.tiles[i], w.tiles[RandBelow(m, w.size)]);
  }
  // A counter of its own: the draws below take tiles without lowering it.
  m.records.table.drawsLeft = players == 4 ? 70 : players == 3 ? 55 : 40;
}

int32_t DrawFromWall(TMjWall& w) {
  // With next at 10 and positions 10 and 11 reserved, the tile at 12 is taken and the one at 10
  // moves there with its mark, so both reservations survive.
  int32_t c = w.next;
  while (c < w.size && w.reserved[c]) ++c;
  if (c >= w.size) return kMjEndOfList;
  int32_t t = TakeAt(w, c);
  --w.freeCount[t / 10];
  --w.allCount[t / 10];
  return t;
}

bool ReturnTileToWall(TMjModule& m, int32_t tile) {
  TMjWall& w = m.wall;
  if (!IsWallTile(tile) || w.next <= 0 || w.next > w.size) return false;
  int32_t n = --w.next;
  ++w.freeCount[tile / 10];
  ++w.allCount[tile / 10];
  // The range is at least 1, because next was at most size before it was lowered. The tile at l
  // moves to the reopened position n and makes room for the returned one; l = n works too.
  int32_t l = n + RandBelow(m, w.size - n);
  w.tiles[n] = w.tiles[l];
  w.reserved[n] = w.reserved[l];
  w.tiles[l] = tile;
  w.reserved[l] = 0;
  return true;
}

int32_t GetRemainingOfKind(const TMjWall& w, int32_t kind) {
  return IsValidMjKind(kind) ? w.allCount[kind] : 0;
}

int32_t GetFreeRemainingOfKind(const TMjWall& w, int32_t kind) {
  return IsValidMjKind(kind) ? w.freeCount[kind] : 0;
}

int32_t ReserveWallTile(TMjWall& w, int32_t kind) {
  int32_t at = FindFromBottom(w, kind, [](bool reserved) { return !reserved; });
  if (at < 0) return kMjEndOfList;
  w.reserved[at] = 1;
  --w.freeCount[kind];
  return w.tiles[at];
}

int32_t TakeTileOfKind(TMjWall& w, int32_t kind) {
  int32_t at = FindFromBottom(w, kind, [](bool reserved) { return reserved; });
  if (at < 0) {
    at = FindFromBottom(w, kind, [](bool) { return true; });
    if (at < 0) return kMjEndOfList;
    --w.freeCount[kind];  // no reserved tile of the kind is left, so this one is free
  }
  // A reserved tile already left freeCount when it was reserved, so for it just allCount drops.
  --w.allCount[kind];
  return TakeAt(w, at);
}

int32_t TakeFreeTileOfKind(TMjWall& w, int32_t kind) {
  int32_t at = FindFromBottom(w, kind, [](bool reserved) { return !reserved; });
  if (at < 0) return kMjEndOfList;
  --w.freeCount[kind];
  --w.allCount[kind];
  return TakeAt(w, at);
}

int32_t DrawDoraIndicator(TMjModule& m) {
  const int32_t computers = MjPlayerCount(m.records.table) - 1;
  int32_t steer = -1, extra = 0;
  for (int32_t i = 0; i < computers; ++i) {
    int32_t level = m.records.com[i].level;
    // Level 33 ends the search and wins over the others; otherwise the later computer decides.
    // Levels 24 and 41 at computers 0 and 1 give steer 1 and 4 extra draws.
    if (level == 24 || level == 41) {
      steer = i;
      extra = level == 24 ? 6 : 4;
    } else if (level == 33) {
      steer = i;
      extra = 9;
      break;
    }
  }
  if (steer < 0) return DrawFromWall(m.wall);
  const int32_t* plan = m.records.com[steer].plan.planKinds;
  auto planned = [&](int32_t tile) {
    int32_t wanted = MjKindOf(tile) + 1;  // plain arithmetic, not the dora successor
    int32_t n = 0;
    // Counts plan slots, so a kind planned three times scores 3. The tile test keeps a failed draw
    // of -1 at 0.
    for (int32_t s = 0; s < kMjHandSlots; ++s) n += plan[s] == wanted && tile >= 0;
    return n;
  };
  int32_t kept = DrawFromWall(m.wall);
  int32_t best = planned(kept);
  for (int32_t t = 0; t < extra; ++t) {
    int32_t w = DrawFromWall(m.wall);
    int32_t n = planned(w);
    // A tie keeps the earlier tile. The loser goes back, so just one tile leaves the wall in the
    // end; a -1 from an exhausted wall is refused by the return.
    if (n > best) {
      ReturnTileToWall(m, kept);
      kept = w;
      best = n;
    } else {
      ReturnTileToWall(m, w);
    }
  }
  return kept;
}

void AddKanDora(TMjModule& m) {
  TMjTableState& t = m.records.table;
  int32_t i = 0;
  while (i < kMjIndicators && t.dora[i] != kMjEndOfList) ++i;
  if (i == kMjIndicators) return;
  // If no tile can be drawn this stores -1, and the dora list still ends at i.
  t.dora[i] = DrawDoraIndicator(m);
  t.ura[i] = DrawDoraIndicator(m);
  // The lists stay ended by -1, so the next indicator finds its place.
  if (i + 1 < kMjIndicators) t.dora[i + 1] = t.ura[i + 1] = kMjEndOfList;
}

}  // namespace sorvin::mj
