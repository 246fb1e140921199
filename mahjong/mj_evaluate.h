// Hand evaluation and scoring: does a 14-tile hand win, and for how much. The context keeps the
// chosen reading's yaku rows, fu, han and payments until the next complete hand.
#pragma once

#include <cstdint>

#include "mahjong/mj_module.h"

namespace sorvin {

// Fills the context from the table and player p (3 the human, 0-2 a computer) and evaluates.
// Returns the ron score in units of 100 points, 0 when the hand is not complete, has no yaku,
// or p is no player.
int32_t EvaluatePlayerHand(TMjModule& m, int32_t p);
// The same for a context that is already filled.
int32_t EvaluateHand(TMjModule& m);

// The readings of the context's hand into m.work.readings (the end record after the last);
// returns how many. Called groups are read from slots 0, 3, 6, 9 and 12 by their call flag.
int32_t DecomposeHand(const TMjHand& hand, TMjDecomposition (&readings)[kMjMaxReadings + 1]);
// DecomposeHand, then the unrounded fu of every reading.
int32_t CountFu(const TMjEvalContext& c, TMjDecomposition (&readings)[kMjMaxReadings + 1]);

// Payments of every reading and the choice of the best-paying one into the context; returns
// the chosen ron score or 0.
int32_t ComputePoints(TMjEvalContext& c, TMjDecomposition (&readings)[kMjMaxReadings + 1],
                      const TMjYakuList (&lists)[kMjMaxReadings]);

// Adds a row to the first free one; past eight rows the eighth becomes その他 and gathers the han.
// Dora are added with is_yaku false.
void AddYaku(TMjYakuList& list, int32_t number, int32_t han, bool is_yaku);

}  // namespace sorvin
