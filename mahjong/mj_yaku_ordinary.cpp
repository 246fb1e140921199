// The ordinary yaku of a pair-and-melds reading, the honour triplets and the seven-pairs list.
#include "mahjong/mj_yaku.h"

namespace sorvin {
namespace {

bool AllRuns(const TMjDecomposition& r) {
  for (int32_t t : r.meldType) {
    if (t != 1) return false;
  }
  return true;
}

void CheckReach(TMjYakuScan& y) {
  if (y.c.reach == 1) y.Add(kYakuReach, 1);
  if (y.c.reach == 2) y.Add(kYakuDoubleReach, 2);
  if (y.c.reach != 0 && y.c.reachJustDeclared) y.Add(kYakuIppatsu, 1);
}

void CheckPinfu(TMjYakuScan& y) {
  if (y.Open() || y.r.pairFu != 0 || !AllRuns(y.r)) return;
  if (y.c.ownDraw && !MjTumopinOn(y.rules)) return;
  bool two_sided = false;
  for (int32_t start : y.r.meldKind) {
    // A 4 that completes 4-5-6 could also have been a 7, so it counts. A 7 completing 7-8-9 and a
    // 3 completing 1-2-3 are edge waits, hence the two face tests.
    two_sided = two_sided || (y.w == start && MjFaceOf(y.w) != 7) || (y.w == start + 2 && MjFaceOf(y.w) != 3);
  }
  if (!two_sided) return;
  y.Add(kYakuPinfu, 1);
  // Overwrites the fu of the reading, so ComputePoints pays by 20 or 30 whatever was counted
  // before.
  y.r.fu = y.c.ownDraw ? 20 : 30;
}

void CheckFlush(TMjYakuScan& y) {
  bool suits[3] = {};
  bool honours = false;
  for (int32_t s = 0; s < kMjHandSlots; ++s) {
    if (IsMjSuitKind(y.kind[s])) suits[y.kind[s] / 10] = true;
    if (IsMjHonourKind(y.kind[s])) honours = true;
  }
  // Honours alone give a sum of 0 and two suits give 2; both leave here.
  if (suits[0] + suits[1] + suits[2] != 1) return;
  int32_t open = y.Open() ? 1 : 0;
  if (honours) {
    y.Add(kYakuHalfFlush, 3 - open);
  } else {
    y.Add(kYakuFullFlush, 6 - open);
  }
}

void CheckTripleTriplets(TMjYakuScan& y) {
  for (int32_t n = 1; n <= 9; ++n) {
    if (CountTripletsOf(y.r, n, true) && CountTripletsOf(y.r, 10 + n, true) &&
        CountTripletsOf(y.r, 20 + n, true)) {
      y.Add(kYakuTripleTriplets, 2);
      return;
    }
  }
}

void CheckMixedTripleRun(TMjYakuScan& y) {
  // 7 is the highest face a run can start with.
  for (int32_t n = 1; n <= 7; ++n) {
    if (CountRunsOf(y.r, n, true) && CountRunsOf(y.r, 10 + n, true) && CountRunsOf(y.r, 20 + n, true)) {
      y.Add(kYakuMixedTripleRun, y.Open() ? 1 : 2);
      return;
    }
  }
}

void CheckStepTriplets(TMjYakuScan& y) {
  // Kinds ending in 0 do not occur, so 8-9-10 or 29-30-31 cannot match and the steps stay within
  // one suit.
  for (int32_t a = 1; a < 30; ++a) {
    if (CountTripletsOf(y.r, a, true) && CountTripletsOf(y.r, a + 1, true) &&
        CountTripletsOf(y.r, a + 2, true)) {
      y.Add(kYakuThreeStepTriplets, 2);
      return;
    }
  }
}

void CheckConcealedTriplets(TMjYakuScan& y) {
  int32_t n = 0;
  for (int32_t i = 0; i < 4; ++i) n += y.r.meldType[i] == 0 && y.r.meldMark[i] <= 0 ? 1 : 0;
  // Exactly three: four concealed triplets add nothing here.
  if (n == 3) y.Add(kYakuThreeConcealed, 2);
}

void CheckPureDoubleRun(TMjYakuScan& y) {
  if (y.Open()) return;
  int32_t n = 0;
  for (int32_t i = 0; i < 4; ++i) {
    // Both runs of an equal pair are counted: 2-3-4 twice beside two different runs gives n = 2,
    // and two such pairs give 4.
    if (y.r.meldType[i] == 1 && CountRunsOf(y.r, y.r.meldKind[i], false) == 2) ++n;
  }
  if (n == 2) y.Add(kYakuPureDoubleRun, 1);
  if (n == 4) y.Add(kYakuTwicePureDoubleRun, 3);
}

void CheckPureStraight(TMjYakuScan& y) {
  for (int32_t base = 0; base <= 20; base += 10) {
    if (CountRunsOf(y.r, base + 1, true) && CountRunsOf(y.r, base + 4, true) &&
        CountRunsOf(y.r, base + 7, true)) {
      y.Add(kYakuPureStraight, y.Open() ? 1 : 2);
      return;
    }
  }
}

// 2 a terminal, 3 an honour, 1 face 7 (where 7-8-9 starts), 0 any other kind.
int32_t OutsideClass(int32_t k) {
  if (IsMjTerminalKind(k)) return 2;
  if (IsMjHonourKind(k)) return 3;
  if (IsMjSuitKind(k) && MjFaceOf(k) == 7) return 1;
  return 0;
}

void CheckOutsideHand(TMjYakuScan& y) {
  int32_t pair = OutsideClass(y.r.pairKind);
  if (pair < 2) return;
  bool honours = pair == 3;
  for (int32_t i = 0; i < 4; ++i) {
    int32_t cls = OutsideClass(y.r.meldKind[i]);
    // Face 7 passes as the run 7-8-9 but not as a triplet of sevens. A run from 1 already passes
    // by its terminal start.
    if (cls == 0 || (cls == 1 && y.r.meldType[i] != 1)) return;
    honours = honours || cls == 3;
  }
  int32_t open = y.Open() ? 1 : 0;
  if (honours) {
    y.Add(kYakuMixedOutside, 2 - open);
  } else {
    y.Add(kYakuPureOutside, 3 - open);
  }
}

void CheckTerminalsHonours(TMjYakuScan& y) {
  if (!y.AllSlots(IsMjOrphanKind)) return;
  // Terminal and honour triplets also meet the outside-hand test, so that entry is taken back with
  // its han and the two do not add up. This needs CheckOutsideHand to have run earlier. The
  // emptied row is free for the next Add.
  for (TYakuRow& row : y.list.rows) {
    if (row.number != kYakuMixedOutside) continue;
    y.list.totalHan -= row.han;
    y.list.yakuHan -= row.han;
    row = TYakuRow{};
    break;
  }
  y.Add(kYakuTerminalsHonours, 2);
}

void CheckAllSimples(TMjYakuScan& y) {
  if (!y.AllSlots(IsMjSimpleKind)) return;
  // An open hand needs the kuitan switch, which counts as on while conEn is 0.
  if (y.Open() && !MjKuitanOn(y.rules)) return;
  y.Add(kYakuAllSimples, 1);
}

// A seven-pairs hand has no kan, so its caller passes false for after_kan.
void CheckSituation(TMjYakuScan& y, bool after_kan) {
  if (y.c.lastTile) y.Add(kYakuLastTile, 1);
  if (after_kan && y.c.kanJustMade) y.Add(kYakuAfterKan, 1);
}

void CheckOwnDraw(TMjYakuScan& y) {
  if (y.c.ownDraw && !y.Open()) y.Add(kYakuOwnDraw, 1);
}

}  // namespace

void CheckOrdinaryYaku(TMjYakuScan& y) {
  CheckReach(y);
  CheckPinfu(y);
  // Two triplets and a pair make 3 + 3 + 2 = 8 slots. A kan also fills three slots, so it does not
  // change the sum.
  if (y.CountSlots(IsMjDragonKind) == 8) y.Add(kYakuLittleDragons, 2);
  CheckFlush(y);
  // Three kans of three slots each.
  if (y.KanSlots() == 9) y.Add(kYakuThreeKans, 2);
  CheckTripleTriplets(y);
  CheckMixedTripleRun(y);
  CheckStepTriplets(y);
  CheckConcealedTriplets(y);
  CheckPureDoubleRun(y);
  if (y.r.meldType[0] == 0 && y.r.meldType[1] == 0 && y.r.meldType[2] == 0 && y.r.meldType[3] == 0)
    y.Add(kYakuAllTriplets, 2);
  CheckPureStraight(y);
  CheckOutsideHand(y);
  CheckTerminalsHonours(y);
  CheckAllSimples(y);
  CheckSituation(y, true);
  CheckOwnDraw(y);
}

void CheckSevenPairsYaku(TMjYakuScan& y) {
  CheckReach(y);
  CheckFlush(y);
  // No outside-hand row was added for seven pairs, so nothing is taken back here.
  CheckTerminalsHonours(y);
  y.Add(kYakuSevenPairs, 2);
  CheckSituation(y, false);
  CheckAllSimples(y);
  CheckOwnDraw(y);
}

void CheckHonourTriplets(TMjYakuScan& y) {
  int32_t seat = y.c.seatWind, round = y.c.roundWind;
  auto has = [&](int32_t wind) {
    // The range test keeps a stray wind from reaching other kinds: 4 would give 31 + 4 = 35, a
    // dragon.
    return wind >= 0 && wind <= 3 && CountTripletsOf(y.r, kMjEast + wind, true);
  };
  if (seat == round) {
    if (has(seat)) y.Add(kYakuDoubleEast + seat, 2);
  } else {
    // Sorted so that the rows run in wind order: seat 2 and round 0 list East before West.
    int32_t lo = seat < round ? seat : round, hi = seat < round ? round : seat;
    if (has(lo)) y.Add(kYakuEast + lo, 1);
    if (has(hi)) y.Add(kYakuEast + hi, 1);
  }
  if (CountTripletsOf(y.r, kMjWhite, true)) y.Add(kYakuWhite, 1);
  if (CountTripletsOf(y.r, kMjGreen, true)) y.Add(kYakuGreen, 1);
  if (CountTripletsOf(y.r, kMjRed, true)) y.Add(kYakuRed, 1);
}

}  // namespace sorvin
