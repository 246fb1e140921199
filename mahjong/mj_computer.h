// The computer players: each follows the target hand planned for it. Their shown hands derive
// from the plan, their draws keep the wall's useful tiles for it, and the plan's tiles are
// taken from the wall when the scripts make a computer ready or winning. An index that is not a
// seated computer answers 0 and changes nothing.
#pragma once

#include <cstdint>

#include "mahjong/mj_module.h"

namespace sorvin::mj {

// 0 .. player count - 2.
bool IsSeatedComputer(const TMjModule& m, int32_t p);

// Tenpai: the planned tiles and flags; otherwise every uncalled slot shows its planned kind
// (copy 0), or 600 where the plan is empty.
void ShowHandFromPlan(TMjComputer& c);

int32_t ComDraw(TMjModule& m, int32_t p);
int32_t ComDiscardSlot(TMjModule& m, int32_t p);
// 1 when the hand became a ready 13-tile hand, 0 when the plan cannot be completed any more.
int32_t AdvanceHand(TMjModule& m, int32_t p, int32_t avoid);
int32_t CompleteHand(TMjModule& m, int32_t p);
int32_t ResetHand(TMjModule& m, int32_t p);
int32_t EvalComHand(TMjModule& m, int32_t p);

// Every uncalled slot's planned kind still has an undrawn tile (each slot using one).
bool IsPlanFeasible(const TMjModule& m, int32_t p);
// Moves the three plan slots at `from` to `to`, shifting those between toward the end. False
// (nothing moved) unless 0 <= to <= from <= 11.
bool MovePlanGroupToFront(TComPlan& plan, int32_t to, int32_t from);

// Pon and chi on the last discard: 1 when the computer claims it.
int32_t TryPon(TMjModule& m, int32_t p);
int32_t TryChi(TMjModule& m, int32_t p);
// Which slot of the claimed group holds the claimed tile.
int32_t CalledFromPosition(int32_t player_count, int32_t claimer, int32_t discarder);

}  // namespace sorvin::mj
