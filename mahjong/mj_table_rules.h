// The human's actions and the table rules: seat winds, sorting and dealing, the reach, kan and
// win tests, kan, pon and chi on a hand, furiten and waits, the result block and the drawn-game
// settlement. A player index other than the human (3) or a seated computer answers 0 and
// changes nothing.
#pragma once

#include <cstdint>

#include "mahjong/mj_module.h"

namespace sorvin::mj {

// The human (3) or a computer of the player count.
TMjPlayer* SeatedPlayer(TMjModule& m, int32_t p);

void SetKaze(TMjModule& m);
int32_t SortHand(TMjModule& m, int32_t p);
void DealMyHand(TMjModule& m);
int32_t CanReach(TMjModule& m);
int32_t CanKan(TMjModule& m, int32_t own_turn);
int32_t CanWin(TMjModule& m);

// The claimed tile's slot in a called group, as seen from the human's seat.
int32_t HumanViewMarkSlot(int32_t player_count, int32_t discarder);
// 1 for a closed kan, 0 for an open or added one (and for a refused call).
int32_t DoKan(TMjModule& m, int32_t p, int32_t tile);
int32_t DoPon(TMjModule& m, int32_t p, int32_t tile);
int32_t DoChi(TMjModule& m, int32_t p, int32_t tile, int32_t first);

int32_t CheckFuriten(TMjModule& m, int32_t p);
int32_t CountWaits(TMjModule& m, int32_t p);
void ExportYaku(TMjModule& m);
// 1 when the dealer is tenpai.
int32_t SettleDrawnGame(TMjModule& m);

}  // namespace sorvin::mj
