/*
 * Applies the table rules to m.records. Hands pass through a shared wait search whose result lies
 * in m.waits; a later search overwrites it, so a caller that needs the list reads or copies it at
 * once. SeatedPlayer filters a player index before that hand is touched. Winning values take
 * another path: ExportYaku copies m.context as it stands, so the evaluation has to come before it.
 */
#include "mahjong/mj_table_rules.h"

#include <algorithm>

#include "mahjong/mj_completion.h"
#include "mahjong/mj_computer.h"
#include "mahjong/mj_evaluate.h"
#include "mahjong/mj_hand_ops.h"
#include "mahjong/mj_wall.h"

namespace sorvin::mj {
namespace {

// A remainder in 0..n-1 for any sum of script values.
int32_t Mod(int64_t v, int32_t n) { return static_cast<int32_t>(((v % n) + n) % n); }

// Called runs and finished kans are excluded, since neither can grow into a kan; a pon counts
// because one more tile extends it.
bool IsHeld(int32_t flag) { return flag == kMjConcealed || flag == kMjPon; }

int32_t HeldOfKind(const TMjHand& h, int32_t kind, int32_t slots) {
  int32_t n = 0;
  // Without the kind >= 0 test an empty slot would match: 600 and -1 both give kind -1.
  for (int32_t s = 0; s < slots; ++s)
    n += kind >= 0 && IsHeld(h.callFlags[s]) && MjKindOf(h.tiles[s]) == kind;
  return n;
}

// In reach a kan may not change the waits: the three tiles of the kind become a closed group
// right after the called ones, and both wait lists must be equal.
bool KanKeepsWaits(TMjModule& m, const TMjHand& h, int32_t kind) {
  if (FindWaits(m, h) == 0) return false;
  // The second search writes to the same m.waits, so the first list is saved here and put back
  // before returning.
  int32_t before[kMjHandSlots];
  std::copy(m.waits, m.waits + kMjHandSlots, before);
  const int32_t e = std::min(CalledSlotCount(h), kMjHandSlots - 1);
  TMjHand t = h;
  // With e = 6 the three matching tiles fill slots 6-8 and the other tiles close up from slot 9. A
  // fourth tile of the kind goes with the others.
  int32_t at = e + 3, moved = 0;
  for (int32_t s = e; s < kMjHandSlots - 1; ++s) {
    if (MjKindOf(h.tiles[s]) == kind && moved < 3) {
      t.tiles[e + moved] = h.tiles[s];
      t.callFlags[e + moved] = kMjClosedKan;
      ++moved;
    } else if (at < kMjHandSlots - 1) {
      t.tiles[at++] = h.tiles[s];
    }
  }
  bool same = false;
  if (moved == 3) {
    FindWaits(m, t);
    same = std::equal(before, before + kMjHandSlots, m.waits);
  }
  std::copy(before, before + kMjHandSlots, m.waits);
  return same;
}

// Indexed by player count, then by the number of tenpai players. With four players and one tenpai,
// three pay 10 and one receives 30; with three tenpai, one pays 30 and three receive 10, so the
// amounts balance.
constexpr int32_t kPay[5][4] = {{}, {}, {0, 15}, {0, 15, 30}, {0, 10, 15, 30}};
constexpr int32_t kReceive[5][4] = {{}, {}, {0, 15}, {0, 30, 15}, {0, 30, 15, 10}};

// 8 limit classes by the basic points (ron / 2 for a non-dealer, / 3 for the dealer).
int32_t LimitClass(int32_t ron, bool dealer) {
  static constexpr int32_t kBelow[] = {40, 60, 80, 120, 160, 320, 480};
  // A non-dealer ron of 80 gives 40 and so class 1; 77 gives 38 and class 0. A dealer needs 120 to
  // reach 40.
  const int32_t c = ron / (dealer ? 3 : 2);
  int32_t cls = 0;
  while (cls < 7 && c >= kBelow[cls]) ++cls;
  return cls;
}

}  // namespace

TMjPlayer* SeatedPlayer(TMjModule& m, int32_t p) {
  if (p == kMjHuman) return &m.records.human;
  return IsSeatedComputer(m, p) ? &m.records.com[p].player : nullptr;
}

void SetKaze(TMjModule& m) {
  TMjRecords& r = m.records;
  const int64_t d = r.table.firstDealer, rot = r.table.dealerRotation;
  switch (MjPlayerCount(r.table)) {
    case 2: {
      // Two players sit opposite each other, so their winds are East and West. With firstDealer 3
      // and no rotation s is 2: the human gets 0 and computer 0 gets 2.
      const int64_t s = (d != 0 ? 2 : 0) + 2 * rot;
      for (int32_t i = 0; i < 4; ++i) {
        const int32_t pos = Mod(s + i, 4);
        if (pos == 0) r.com[0].player.seatWind = i;
        if (pos == 2) r.human.seatWind = i;
      }
      return;
    }
    case 3: {
      // The human takes position 2 here, so index 3 is mapped to it before the rotation is added.
      const int64_t dealer = d == kMjHuman ? 2 : d;
      for (int32_t i = 0; i < 3; ++i) {
        const int32_t pos = Mod(rot + dealer + i, 3);
        (pos == 2 ? r.human : r.com[pos].player).seatWind = i;
      }
      return;
    }
    default:
      for (int32_t i = 0; i < 4; ++i) {
        const int32_t pos = Mod(d + rot + i, 4);
        (pos == kMjHuman ? r.human : r.com[pos].player).seatWind = i;
      }
  }
}

int32_t SortHand(TMjModule& m, int32_t p) {
  if (TMjPlayer* player = SeatedPlayer(m, p)) SortSlotsFrom(player->hand, CalledGroupSlots(player->hand));
  return 0;
}

void DealMyHand(TMjModule& m) {
  TMjHand& h = m.records.human.hand;
  for (int32_t s = 0; s < kMjHandSlots - 1; ++s) h.tiles[s] = DrawFromWall(m.wall);
  h.tiles[kMjHandSlots - 1] = kMjEmptySlot;
  SortSlotsFrom(h, CalledGroupSlots(h));
}

int32_t CanReach(TMjModule& m) {
  const TMjPlayer& me = m.records.human;
  int32_t* marks = m.records.table.reachDiscardMarks;
  bool concealed = true;
  for (int32_t f : me.hand.callFlags) concealed = concealed && (f == kMjConcealed || f == kMjClosedKan);
  // Cleared before the reach test, so a hand already in reach leaves no old marks behind.
  std::fill(marks, marks + kMjHandSlots, 0);
  if (me.reach) return 0;
  bool any = false;
  for (int32_t i = 0; i < kMjHandSlots; ++i) {
    if (me.hand.callFlags[i] != kMjConcealed) continue;
    TMjHand without = me.hand;
    // Closing the gap leaves the 13 tiles that remain after this discard in slots 0-12.
    for (int32_t j = i; j < kMjHandSlots - 1; ++j) without.tiles[j] = without.tiles[j + 1];
    if (FindWaits(m, without) > 0) marks[i] = 1, any = true;
  }
  // Marks can be set for an open hand too; the return value adds the concealed condition.
  return concealed && any ? 1 : 0;
}

int32_t CanKan(TMjModule& m, int32_t own_turn) {
  const TMjTableState& t = m.records.table;
  if (t.lastTile || t.kanCount == -1) return 0;
  const TMjPlayer& me = m.records.human;
  const TMjHand& h = me.hand;
  // Slot 13 may hold 600: its "kind" is then -1 and matches no tile.
  const int32_t kind = MjKindOf(h.tiles[kMjHandSlots - 1]);
  if (me.reach) return HeldOfKind(h, kind, kMjHandSlots - 1) >= 3 && KanKeepsWaits(m, h, kind) ? 1 : 0;
  if (!own_turn) return HeldOfKind(h, kind, kMjHandSlots - 1) >= 3 ? 1 : 0;
  int32_t held[kMjKindSlots] = {};
  for (int32_t s = 0; s < kMjHandSlots; ++s) {
    int32_t k = MjKindOf(h.tiles[s]);
    // A pon and its fourth tile in hand reach 4 here just like four concealed tiles.
    if (k >= 0 && IsHeld(h.callFlags[s]) && ++held[k] >= 4) return 1;
  }
  return 0;
}

int32_t CanWin(TMjModule& m) { return EvaluatePlayerHand(m, kMjHuman) != 0 ? 1 : 0; }

int32_t CheckFuriten(TMjModule& m, int32_t p) {
  TMjPlayer* player = SeatedPlayer(m, p);
  if (!player) return 0;
  FindWaits(m, player->hand);
  return WaitsOnOwnDiscard(*player, m.waits) ? 1 : 0;
}

int32_t CountWaits(TMjModule& m, int32_t p) {
  TMjPlayer* player = SeatedPlayer(m, p);
  return player ? FindWaits(m, player->hand) : 0;
}

void ExportYaku(TMjModule& m) {
  const TMjEvalContext& c = m.context;
  TMjResultBlock& r = m.records.result;
  for (int32_t i = 0; i < kMjYakuRows; ++i) {
    // Written before the break so that a short list ends in -1; eight full rows have no end mark.
    r.yakuNumbers[i] = kMjEndOfList;
    const TYakuRow& row = c.rows[i];
    if (row.number == kYakuNone) break;
    r.yakuNumbers[i] = row.number >= 0 && row.number < kYakuNumberCount ? row.number : kYakuOther;
    r.yakuHan[i] = row.han;
  }
  r.fu = c.fu;
  r.han = c.han;
  r.limitClass = LimitClass(c.ron, c.seatWind == 0);
  r.ron = c.ron;
  r.nonDealerShare = c.nonDealerShare;
  r.dealerShare = c.dealerShare;
  r.ownDraw = c.ownDraw;
  r.reach = c.reach;
  r.seatWind = c.seatWind;
}

int32_t SettleDrawnGame(TMjModule& m) {
  TMjRecords& r = m.records;
  const int32_t players = MjPlayerCount(r.table);
  TMjPlayer* seats[4] = {};
  bool tenpai[4] = {};
  int32_t n = 0;
  bool dealer = false;
  for (int32_t i = 0; i < players; ++i) {
    const bool human = i == players - 1;
    seats[i] = human ? &r.human : &r.com[i].player;
    tenpai[i] = human ? FindWaits(m, r.human.hand) > 0 : r.com[i].tenpai != 0;
    if (!tenpai[i]) continue;
    ++n;
    dealer = dealer || seats[i]->seatWind == 0;
  }
  if (n < players) {  // all tenpai: nobody pays
    for (int32_t i = 0; i < players; ++i) {
      if (!tenpai[i]) {
        // With nobody tenpai n is 0 and so is the amount.
        seats[i]->score -= kPay[players][n];
      } else if (!r.rules.inSuv) {
        // While inSuv is set, tenpai players receive nothing, though the others still pay.
        seats[i]->score += kReceive[players][n];
      }
    }
  }
  return dealer ? 1 : 0;
}

}  // namespace sorvin::mj
