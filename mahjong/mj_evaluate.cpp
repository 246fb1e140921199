/*
 * Scores a hand in one pass: the context is filled from player and table, the shape is tested,
 * each reading gets its fu and yaku, and the point calculation chooses among them. Everything
 * works on the module's shared context and work area, so an evaluation replaces the inputs of the
 * one before. The context holds pointers to the hand, waits and dora list, not copies.
 */
#include "mahjong/mj_evaluate.h"

#include "mahjong/mj_completion.h"
#include "mahjong/mj_yaku.h"

namespace sorvin {
namespace {

// Appends an indicator list up to its -1 (at most its 12 entries); returns the next position.
int32_t AppendIndicators(int32_t* list, int32_t at, const int32_t (&indicators)[kMjIndicators]) {
  for (int32_t j = 0; j < kMjIndicators && indicators[j] != kMjEndOfList && at < kMjDoraList; ++j)
    list[at++] = indicators[j];
  return at;
}

// With kan dora off (and the switches in force) only the first dora and first ura indicator count.
void BuildDoraList(TMjModule& m, int32_t reach) {
  const TMjRules& rules = m.records.rules;
  const TMjTableState& t = m.records.table;
  int32_t* list = m.work.dora;
  for (int32_t d = 0; d < kMjDoraList; ++d) list[d] = kMjEndOfList;
  int32_t at = AppendIndicators(list, 0, t.dora);
  if (!MjKandoraOn(rules)) {
    // With dora A, B and ura C, D the list becomes A, C and then -1: the ura start at entry 1 and
    // entry 2 is cut again. Readers must stop at the first -1, since older entries may follow it.
    list[1] = kMjEndOfList;
    at = 1;
  }
  if (reach != 0 && MjUradoraOn(rules)) {
    AppendIndicators(list, at, t.ura);
    if (!MjKandoraOn(rules)) list[2] = kMjEndOfList;
  }
  m.context.dora = list;
}

}  // namespace

int32_t EvaluatePlayerHand(TMjModule& m, int32_t p) {
  // An index that is no player leaves before the context is touched.
  TMjPlayer* player = MjPlayerOf(m.records, p);
  if (!player) return 0;
  const TMjTableState& t = m.records.table;
  TMjEvalContext& c = m.context;
  c.firstTurn = t.firstTurn;
  c.kanJustMade = t.kanJustMade;
  c.roundWind = t.roundWind;
  c.lastTile = t.lastTile;
  c.ownDraw = t.ownDraw;
  c.seatWind = player->seatWind;
  c.reachJustDeclared = player->reachJustDeclared;
  c.reach = player->reach;
  c.hand = &player->hand;
  c.waits = m.waits;
  BuildDoraList(m, player->reach);
  return EvaluateHand(m);
}

int32_t EvaluateHand(TMjModule& m) {
  TMjEvalContext& c = m.context;
  TMjEvalWork& work = m.work;
  // Leaving here keeps the readings and yaku lists of the last complete hand.
  if (TestCompleteHand(*c.hand) == kMjShapeNone) return 0;
  int32_t found = CountFu(c, work.readings);
  for (int32_t s = 0; s < kMjHandSlots; ++s) work.slotKind[s] = MjKindOf(c.hand->tiles[s]);
  for (int32_t i = 0; i < found; ++i) {
    TMjDecomposition& r = work.readings[i];
    // Reading i and list i belong together; ComputePoints receives both arrays.
    TMjYakuList& list = work.lists[i];
    list = TMjYakuList{};
    TMjYakuScan y{r,
                  c,
                  work.slotKind,
                  work.slotKind[kMjHandSlots - 1],
                  m.records.rules,
                  MjPlayerCount(m.records.table),
                  list};
    if (r.kind == kMjReadingMelds) {
      CheckYakuman(y);
      if (list.yakuHan == 0) {  // any yakuman leaves out the ordinary yaku and the dora
        CheckOrdinaryYaku(y);
        CheckHonourTriplets(y);
        CountDora(y);
      }
    } else if (r.kind == kMjReadingSevenPairs) {
      CheckAllHonours(y);
      if (list.yakuHan == 0) {
        CheckSevenPairsYaku(y);
        CountDora(y);
      }
    } else {
      CheckBlessingYaku(y);
      y.Add(kYakuThirteenOrphans, 100);
    }
    r.han = list.totalHan;
    if (list.yakuHan == 0) {
      r.fu = -1;  // dora alone do not win
    } else if (list.yakuHan == 1 && r.fu == 20) {
      r.fu = 30;
    }
  }
  return ComputePoints(c, work.readings, work.lists);
}

}  // namespace sorvin
