/*
 * Bends draws by luck: several candidates are drawn, each is tried in slot 13, one is kept and the
 * others return to the wall. The human's candidates are rated by score or by closeness to the
 * hand, a computer's by score alone. MyDraw must fill the rating counts before any tile is rated,
 * and slot 13 ends up empty after a trial.
 */
#include "mahjong/mj_luck.h"

#include "mahjong/mj_candidates.h"
#include "mahjong/mj_computer.h"
#include "mahjong/mj_evaluate.h"
#include "mahjong/mj_random_draw.h"

namespace sorvin::mj {
namespace {

int32_t RateSuitTile(const int32_t (&c)[kMjKindSlots], int32_t k) {
  const int32_t f = MjFaceOf(k);
  int32_t r = 2 * c[k];
  if (f > 1) r += 2 * c[k - 1];
  if (f < 9) r += 2 * c[k + 1];
  if (f > 2) r += 2 * c[k - 2];
  if (f < 8) r += 2 * c[k + 2];
  if (f > 3) r += c[k - 3];
  if (f < 7) r += c[k + 3];
  // Holding one 4 and one 6, a 5 gets 2 + 2 for the neighbours and 5 here, 9 in all.
  if (c[k] == 0 && c[k - 1] != 0 && c[k + 1] != 0) r += 5;  // fills a closed wait
  const int32_t base = k - f;
  for (int32_t odd = 1; odd <= 9; odd += 2) r += c[base + odd] > 0;
  return r;
}

// Luck and unluck are script values: times four in 64 bits, so no value overflows.
bool LuckHits(TMjModule& m, int32_t range, int32_t luck) { return RandBelow(m, range) < int64_t{luck} * 4; }

// Five candidates rated as they come; the first best (or worst) stays, the others go back.
int32_t PickOfFive(TMjModule& m, bool best) {
  TCandidates c;
  for (c.n = 0; c.n < 5; ++c.n) {
    c.tile[c.n] = DrawFromWall(m.wall);
    c.score[c.n] = RateTileForMe(m, c.tile[c.n]);
  }
  int32_t keep = 0;
  // A winning tile rates above 1000, so the worst pick passes it over; if all candidates win, the
  // first is kept.
  int32_t mark = best ? 0 : 999;
  for (int32_t i = 0; i < c.n; ++i) {
    if (c.tile[i] < 0) continue;  // the wall ran out: only later candidates can be empty
    if (best ? c.score[i] > mark : c.score[i] < mark) {
      keep = i;
      mark = c.score[i];
    }
  }
  ReturnOtherCandidates(m, c, keep);
  return c.tile[keep];
}

}  // namespace

int32_t RateTileForMe(TMjModule& m, int32_t tile) {
  TMjHand& hand = m.records.human.hand;
  hand.tiles[kMjHandSlots - 1] = tile;
  int32_t score = EvaluatePlayerHand(m, kMjHuman);
  hand.tiles[kMjHandSlots - 1] = kMjEmptySlot;
  if (score > 0) return 1000 + score;
  const int32_t k = MjKindOf(tile);
  const int32_t(&c)[kMjKindSlots] = m.ratingCounts;
  if (IsMjHonourKind(k)) {
    int32_t held = 0;
    for (int32_t o : kMjOrphanKinds) held += c[o] > 0;
    // A pair of this honour in a hand with four terminal or honour kinds gives 5 * 2 + 4 = 14.
    return 5 * c[k] + held;
  }
  return IsMjSuitKind(k) ? RateSuitTile(c, k) : 0;
}

int32_t MyDraw(TMjModule& m) {
  const TMjPlayer& me = m.records.human;
  for (int32_t& c : m.ratingCounts) c = 0;
  for (int32_t code : me.hand.tiles) {
    // The range drops empty slots (600) and negative codes, keeping the index within 0 to 37.
    if (code >= 1 && code <= 379) ++m.ratingCounts[code / 10];
  }
  // A luck of 50 hits on 200 of 460 values, and 115 or more always hits. Unluck is tried only
  // after luck has missed.
  if (LuckHits(m, 460, me.luck)) return PickOfFive(m, true);
  if (LuckHits(m, 460, me.unluck)) return PickOfFive(m, false);
  return DrawFromWall(m.wall);
}

int32_t ComLuckyDraw(TMjModule& m, int32_t p) {
  TMjComputer& com = m.records.com[p];
  if (RandBelow(m, 400) > int64_t{com.player.luck} * 4) return DrawFromWall(m.wall);
  // Restores the ready hand from the plan, so that only slot 13 differs between trials.
  ShowHandFromPlan(com);
  int32_t& slot13 = com.player.hand.tiles[kMjHandSlots - 1];
  TCandidates c;
  int32_t keep = -1, best = 1;  // a kept candidate scores above 1
  for (c.n = 0; c.n < 4; ++c.n) {
    int32_t t = c.tile[c.n] = DrawFromWall(m.wall);
    slot13 = t;
    c.score[c.n] = t >= 0 ? EvaluatePlayerHand(m, p) : 0;
    if (c.score[c.n] > best) {
      keep = c.n;
      best = c.score[c.n];
    }
  }
  slot13 = kMjEmptySlot;
  // The candidates go back before the fallback draw, so that draw can find them again.
  ReturnOtherCandidates(m, c, keep);
  return keep >= 0 ? c.tile[keep] : DrawFromWall(m.wall);
}

}  // namespace sorvin::mj
