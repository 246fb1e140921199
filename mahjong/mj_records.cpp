/*
 * Clears the record block and makes script-supplied counts and player indices usable: an odd count
 * falls back to 4, an unknown index to null.
 */
#include "mahjong/mj_records.h"

namespace sorvin {

void ResetMjRecords(TMjRecords& r) {
  r = TMjRecords{};
  r.table.dora[0] = kMjEndOfList;
  r.table.ura[0] = kMjEndOfList;
}

int32_t MjPlayerCount(const TMjTableState& t) {
  return t.playerCount >= 2 && t.playerCount <= 4 ? t.playerCount : 4;
}

TMjPlayer* MjPlayerOf(TMjRecords& r, int32_t p) {
  if (p == kMjHuman) return &r.human;
  if (p >= 0 && p < kMjComputers) return &r.com[p].player;
  return nullptr;
}

}  // namespace sorvin
