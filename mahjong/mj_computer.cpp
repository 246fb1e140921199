/*
 * Plays the computer seats from a stored plan of kinds: it picks their draws and discard slots,
 * and turns the plan into real tiles when a hand is made ready or complete. Until then a shown
 * hand is only a picture of the plan and takes nothing from the wall. Draws take several
 * candidates and put back all but one. AdvanceHand and CompleteHand first check feasibility, then
 * take every planned tile into a local buffer, and change plan and hand only once all were found.
 */
#include "mahjong/mj_computer.h"

#include <algorithm>
#include <iterator>

#include "mahjong/mj_candidates.h"
#include "mahjong/mj_completion.h"
#include "mahjong/mj_evaluate.h"
#include "mahjong/mj_hand_ops.h"
#include "mahjong/mj_luck.h"
#include "mahjong/mj_random_draw.h"

namespace sorvin::mj {
namespace {

constexpr int32_t kFaceWeight[10] = {0, 0, 1, 2, 3, 3, 3, 2, 1, 0};  // by face 1-9

bool HumanWinsWith(TMjModule& m, int32_t tile) {
  // Slot 13 is borrowed for the test and restored, but the evaluation still leaves the shared
  // context pointing at the human's hand.
  int32_t& slot13 = m.records.human.hand.tiles[kMjHandSlots - 1];
  const int32_t saved = slot13;
  slot13 = tile;
  const bool wins = EvaluatePlayerHand(m, kMjHuman) > 0;
  slot13 = saved;
  return wins;
}

// A level-20 computer puts back a tile the human would win on. The re-draws are bounded by the
// undrawn count, for a wall in which every tile wins; the last candidate is then kept.
int32_t DrawCandidate(TMjModule& m, bool avoid_human_wins) {
  int32_t t = DrawFromWall(m.wall);
  // Read once, after the first draw: with nothing left behind it the budget is 0 and that first
  // tile is kept.
  const int32_t budget = m.wall.size - m.wall.next;
  for (int32_t tries = 0; avoid_human_wins && t >= 0 && tries < budget && HumanWinsWith(m, t); ++tries) {
    ReturnTileToWall(m, t);
    t = DrawFromWall(m.wall);
  }
  return t;
}

// How useful a candidate is for the plan; the computer keeps the least useful one.
int32_t Usefulness(TMjModule& m, const int32_t (&c)[kMjKindSlots], int32_t tile) {
  const int32_t k = MjKindOf(tile);
  int32_t score = 0;
  // With three players this range ignores neighbours, and a kind with no count starts at -3, so it
  // is usually the first to be kept for discarding.
  if (MjPlayerCount(m.records.table) == 3 && k >= 0 && k < 10) {
    score = 15 * c[k] - 3;
  } else if (IsMjHonourKind(k)) {
    score = (IsMjDragonKind(k) ? 1 : 0) + 15 * c[k];
  } else if (IsMjSuitKind(k)) {
    const int32_t f = MjFaceOf(k);
    score = kFaceWeight[f] + 2 * c[k];
    // With counts of 2 on kinds 4 and 6 and none on 5, a tile of kind 5 gets 3 for its face, 2 + 2
    // for the neighbours and 2 for the two faces present, 9 in all.
    if (f > 1) score += c[k - 1];
    if (f < 9) score += c[k + 1];
    for (int32_t face = 1; face <= 9; ++face) score += c[k - f + face] > 0;
  }
  return score + RandBelow(m, 4);
}

int32_t DrawKeepingTheLeastUseful(TMjModule& m, const TMjComputer& com) {
  int32_t c[kMjKindSlots] = {};
  // A planned slot adds 2 and each of the last three discards 1, so a planned honour triplet rates
  // 15 * 6 = 90 and its tiles tend to go back to the wall.
  for (int32_t k : com.plan.planKinds) {
    if (IsValidMjKind(k)) c[k] += 2;
  }
  const int32_t n = DiscardCount(com.player);
  for (int32_t j = std::max(0, n - 3); j < n; ++j) {
    int32_t k = MjKindOf(com.player.discards[j]);
    if (IsValidMjKind(k)) ++c[k];
  }
  TCandidates cand;
  // All four are drawn before any goes back, so the same tile cannot turn up twice among them.
  for (cand.n = 0; cand.n < 4; ++cand.n) cand.tile[cand.n] = DrawCandidate(m, com.level == 20);
  // No real tile reaches 999, and the strict comparison keeps the first of equals. If every draw
  // was empty, keep stays 0 and the negative code is returned.
  int32_t keep = 0, lowest = 999;
  for (int32_t i = 0; i < cand.n; ++i) {
    if (cand.tile[i] < 0) continue;
    cand.score[i] = Usefulness(m, c, cand.tile[i]);
    if (cand.score[i] < lowest) {
      keep = i;
      lowest = cand.score[i];
    }
  }
  ReturnOtherCandidates(m, cand, keep);
  return cand.tile[keep];
}

// A tile of every uncalled slot's planned kind, or false (the taken ones back in the wall).
bool TakePlannedTiles(TMjModule& m, const TMjComputer& com, int32_t (&tiles)[kMjHandSlots]) {
  // Called slots keep their plan tile from this copy; only concealed slots are replaced below.
  std::copy(std::begin(com.plan.planTiles), std::end(com.plan.planTiles), tiles);
  for (int32_t s = 0; s < kMjHandSlots; ++s) {
    if (com.player.hand.callFlags[s] != kMjConcealed) continue;
    tiles[s] = TakeTileOfKind(m.wall, com.plan.planKinds[s]);
    if (tiles[s] >= 0) continue;
    // Only concealed slots before s came from the wall, so only those go back. The plan itself is
    // still untouched.
    for (int32_t back = 0; back < s; ++back) {
      if (com.player.hand.callFlags[back] == kMjConcealed) ReturnTileToWall(m, tiles[back]);
    }
    return false;
  }
  return true;
}

// One trial of the slot to drop: waits less ten for furiten and for each wait on `avoid`.
int32_t ScoreDroppedSlot(TMjModule& m, TMjComputer& com, int32_t slot, int32_t first_uncalled,
                         int32_t avoid) {
  TMjHand& h = com.player.hand;
  // Each trial starts from the plan again, which undoes the slot emptied by the trial before.
  ShowHandFromPlan(com);
  h.tiles[slot] = kMjEmptySlot;
  // The empty code 600 sorts last, so the gap moves to slot 13, which the wait search ignores.
  SortSlotsFrom(h, first_uncalled);
  const int32_t waits = FindWaits(m, h);
  int32_t penalty = WaitsOnOwnDiscard(com.player, m.waits) ? 1 : 0;
  for (int32_t w = 0; w < waits; ++w) penalty += m.waits[w] == MjKindOf(avoid);
  // Three waits of which one is the avoided kind give 3 - 10 = -7, worse than a hand with no wait
  // at all.
  return waits - 10 * penalty;
}

}  // namespace

bool IsSeatedComputer(const TMjModule& m, int32_t p) {
  return p >= 0 && p <= MjPlayerCount(m.records.table) - 2;
}

void ShowHandFromPlan(TMjComputer& c) {
  TMjHand& h = c.player.hand;
  for (int32_t s = 0; s < kMjHandSlots; ++s) {
    if (c.tenpai) {
      h.tiles[s] = c.plan.planTiles[s];
      h.callFlags[s] = c.plan.planTileFlags[s];
    } else if (h.callFlags[s] == kMjConcealed) {
      int32_t k = c.plan.planKinds[s];
      h.tiles[s] = IsValidMjKind(k) ? k * 10 : kMjEmptySlot;
    }
  }
}

int32_t ComDraw(TMjModule& m, int32_t p) {
  if (!IsSeatedComputer(m, p)) return 0;
  TMjComputer& com = m.records.com[p];
  if (com.tenpai) {
    // An unluck of 25 gives a limit of 100, so about three draws in four go on to the lucky draw;
    // from 100 upward none does.
    if (RandBelow(m, 400) > int64_t{com.player.unluck} * 4) return ComLuckyDraw(m, p);
    return DrawFromWall(m.wall);
  }
  return DrawKeepingTheLeastUseful(m, com);
}

int32_t ComDiscardSlot(TMjModule& m, int32_t p) {
  if (!IsSeatedComputer(m, p)) return 0;
  const int32_t n = DiscardCount(m.records.com[p].player);
  // After 5 discards the threshold is 70: seven times in ten a random slot from 0 to 12 goes,
  // otherwise the drawn tile in slot 13. The later the round, the more often the drawn tile is
  // thrown.
  const int32_t threshold = n < 4 ? 100 : n < 7 ? 70 : n < 14 ? 55 : n < 18 ? 40 : 30;
  if (RandBelow(m, 100) < threshold) return RandBelow(m, 13);
  return 13;
}

int32_t AdvanceHand(TMjModule& m, int32_t p, int32_t avoid) {
  if (!IsSeatedComputer(m, p) || !IsPlanFeasible(m, p)) return 0;
  TMjComputer& com = m.records.com[p];
  const int32_t f = CalledSlotCount(com.player.hand);
  if (f > 12) return 0;  // script flags: no slot left to drop
  int32_t tiles[kMjHandSlots];
  if (!TakePlannedTiles(m, com, tiles)) return 0;
  std::copy(std::begin(tiles), std::end(tiles), com.plan.planTiles);
  int32_t slot[2], score[2];
  for (int32_t trial = 0; trial < 2; ++trial) {
    // Both trials may pick the same slot; with three called slots the choice runs from 3 to 13. A
    // tie keeps the first.
    slot[trial] = f + RandBelow(m, kMjHandSlots - f);
    score[trial] = ScoreDroppedSlot(m, com, slot[trial], f, avoid);
  }
  const int32_t drop = score[1] > score[0] ? slot[1] : slot[0];
  int32_t* plan_tiles = com.plan.planTiles;
  // The slot was emptied before the trial sorted the hand, so its number still refers to plan
  // order. The tile must go back before slot 13 overwrites it.
  ReturnTileToWall(m, plan_tiles[drop]);
  plan_tiles[drop] = plan_tiles[13];
  plan_tiles[13] = kMjEmptySlot;
  std::copy(plan_tiles, plan_tiles + kMjHandSlots, com.player.hand.tiles);
  return 1;
}

int32_t CompleteHand(TMjModule& m, int32_t p) {
  if (!IsSeatedComputer(m, p) || !IsPlanFeasible(m, p)) return 0;
  TMjComputer& com = m.records.com[p];
  int32_t tiles[kMjHandSlots];
  if (!TakePlannedTiles(m, com, tiles)) return 0;
  std::copy(std::begin(tiles), std::end(tiles), com.plan.planTiles);
  std::copy(std::begin(tiles), std::end(tiles), com.player.hand.tiles);
  return 1;
}

int32_t ResetHand(TMjModule& m, int32_t p) {
  if (IsSeatedComputer(m, p)) ShowHandFromPlan(m.records.com[p]);
  return 0;
}

int32_t EvalComHand(TMjModule& m, int32_t p) { return IsSeatedComputer(m, p) ? EvaluatePlayerHand(m, p) : 0; }

bool IsPlanFeasible(const TMjModule& m, int32_t p) {
  if (p < 0 || p >= kMjComputers) return false;
  const TMjComputer& com = m.records.com[p];
  int32_t need[kMjKindSlots] = {};
  for (int32_t s = 0; s < kMjHandSlots; ++s) {
    if (com.player.hand.callFlags[s] != kMjConcealed) continue;
    int32_t k = com.plan.planKinds[s];
    // Three slots planned on a kind with two tiles left fail at the third. An invalid kind fails
    // first and never indexes the counts.
    if (!IsValidMjKind(k) || ++need[k] > m.wall.allCount[k]) return false;
  }
  return true;
}

bool MovePlanGroupToFront(TComPlan& plan, int32_t to, int32_t from) {
  if (to < 0 || to > from || from > kMjHandSlots - 3) return false;
  for (int32_t* row : {plan.planKinds, plan.planFlags}) {
    int32_t group[3] = {row[from], row[from + 1], row[from + 2]};
    // With to 3 and from 9, slots 3-8 move to 6-11 and the saved group lands in 3-5. The ranges
    // overlap, hence the backward copy.
    std::copy_backward(row + to, row + from, row + from + 3);
    std::copy(group, group + 3, row + to);
  }
  return true;
}

}  // namespace sorvin::mj
