// Readings of a complete hand and their fu.
#include <cstring>

#include "mahjong/mj_completion.h"
#include "mahjong/mj_evaluate.h"
#include "mahjong/mj_melds.h"

namespace sorvin {
namespace {

constexpr int32_t kMaxMelds = 4;

// Fills the meld entries of one reading in order. Called groups and concealed melds go through the
// same writer, called ones first, so the limit of four covers both together.
struct MeldWriter {
  TMjDecomposition& r;
  int32_t count = 0;
  // A fifth meld can only come from call flags set on slot 12 or on scattered slots; it would
  // write past the four meld entries, so such a reading is dropped.
  bool Add(int32_t kind, int32_t type, int32_t mark, int32_t fu) {
    if (count == kMaxMelds) return false;
    r.meldKind[count] = kind;
    r.meldType[count] = type;
    r.meldMark[count] = mark;
    r.meldFu[count] = fu;
    ++count;
    return true;
  }
};

bool ReadCalledGroups(const TMjHand& hand, MeldWriter& melds) {
  // A closed kan uses up a group number without showing it: a pon, a closed kan and a chi are
  // marked 1, -2 and 3.
  int32_t group = 0;
  for (int32_t s = 0; s <= 12; s += 3) {
    int32_t flag = hand.callFlags[s];
    int32_t k = MjKindOf(hand.tiles[s]);
    int32_t base = MjBaseFu(k);
    bool ok = true;
    switch (flag) {
      case kMjChiFirst:
        ok = melds.Add(k, 1, ++group, 0);
        break;
      case kMjPon:
        ok = melds.Add(k, 0, ++group, base);
        // With a base of 2, a pon gives 2 fu, an open kan 8 and a closed kan 16; a concealed
        // triplet gets 4 in DecomposeHand.
        break;
      case kMjOpenKan:
        ok = melds.Add(k, 0, ++group, base * 4);
        break;
      case kMjClosedKan:
        ++group;
        ok = melds.Add(k, 0, kMjMarkClosedKan, base * 8);
        break;
      default:
        break;
    }
    if (!ok) return false;
  }
  return true;
}

bool HasRunFrom(const TMjDecomposition& r, int32_t start) {
  for (int32_t i = 0; i < 4; ++i) {
    if (r.meldType[i] == 1 && r.meldKind[i] == start) return true;
  }
  return false;
}

bool HasTripletOf(const TMjDecomposition& r, int32_t kind) {
  for (int32_t i = 0; i < 4; ++i) {
    if (r.meldType[i] == 0 && r.meldKind[i] == kind) return true;
  }
  return false;
}

bool RunCovers(const TMjDecomposition& r, int32_t kind) {
  for (int32_t i = 0; i < 4; ++i) {
    if (r.meldType[i] == 1 && r.meldKind[i] <= kind && kind <= r.meldKind[i] + 2) return true;
  }
  return false;
}

bool IsEdgeWait(const TMjDecomposition& r, int32_t w) {
  if (!IsMjSuitKind(w)) return false;
  // A 3 that ends 1-2-3 or a 7 that begins 7-8-9; the second run starts at the winning kind
  // itself.
  return (MjFaceOf(w) == 3 && HasRunFrom(r, w - 2)) || (MjFaceOf(w) == 7 && HasRunFrom(r, w));
}

void CountMeldsFu(const TMjEvalContext& c, TMjDecomposition& r, int32_t w) {
  bool concealed = true;
  for (int32_t mark : r.meldMark) concealed = concealed && !IsMjMarkOpen(mark);
  // Own draw starts at 20 plus 2 whether the hand is open or not; a concealed hand won on a
  // discard gets 20 plus 10.
  int32_t fu = c.ownDraw ? 22 : concealed ? 30 : 20;
  int32_t p = r.pairKind;
  int32_t pair = 0;
  if (p == kMjEast + c.seatWind) pair += 2;
  // A pair of the seat wind that is also the round wind counts once.
  if (p == kMjEast + c.roundWind && c.roundWind != c.seatWind) pair += 2;
  if (IsMjDragonKind(p)) pair += 2;
  r.pairFu += pair;
  fu += pair;
  // At most one wait bonus; a triplet (shanpon) wait is given the 2 fu as well.
  if (IsEdgeWait(r, w) || HasRunFrom(r, w - 1) || w == p || HasTripletOf(r, w)) fu += 2;
  // Applies only when neither the pair nor a run has room for the winning kind. The triplet then
  // scores as an open one, 4 fu falling to 2 for a base of 2, while mark 99 still counts as
  // concealed.
  if (!c.ownDraw && w != p && !RunCovers(r, w)) {
    for (int32_t i = 0; i < 4; ++i) {
      if (r.meldType[i] == 0 && r.meldKind[i] == w) {
        r.meldMark[i] = kMjMarkRonTriplet;
        r.meldFu[i] /= 2;
      }
    }
  }
  // Summed last, so that a halved triplet enters the total at its reduced value.
  for (int32_t f : r.meldFu) fu += f;
  r.fu = fu;
}

}  // namespace

int32_t DecomposeHand(const TMjHand& hand, TMjDecomposition (&readings)[kMjMaxReadings + 1]) {
  TMjKindCounts counts = CountConcealedKinds(hand);
  int32_t pairs[kMjMaxPairs + 1];
  int32_t pair_count = ListPairCandidates(counts, pairs);
  int32_t found = 0;
  const TMjDecomposition end{};  // kind -1, all else 0
  // Each pair candidate gives at most one reading, as the greedy reader does not branch. The faces
  // 1 1 1 2 3 4 4 4 read twice: pair 1 with 123 and 444, and pair 4 with 111 and 234.
  for (int32_t p = 0; p < pair_count && found < kMjMaxReadings && !counts.invalid; ++p) {
    TMjDecomposition r = end;
    r.kind = kMjReadingMelds;
    r.pairKind = pairs[p];
    int32_t n[kMjKindSlots];
    // Reading the melds consumes the counts, so every pair needs its own copy. A candidate is held
    // at least twice, so taking two never goes below zero.
    std::memcpy(n, counts.n, sizeof n);
    n[pairs[p]] -= 2;
    MeldWriter melds{r};
    if (!ReadCalledGroups(hand, melds)) continue;
    bool ok = ReadConcealedMelds(n, [&](int32_t k, bool run) {
      return run ? melds.Add(k, 1, 0, 0) : melds.Add(k, 0, 0, MjBaseFu(k) * 2);
    });
    if (ok) readings[found++] = r;
  }
  if (found == 0 && !counts.invalid && HasThirteenOrphans(counts)) {
    readings[found] = end;
    readings[found++].kind = kMjReadingOrphans;
  }
  // This may join a melds reading of the same tiles, leaving the choice to the scoring. Four of a
  // kind is one candidate, so it never passes as two pairs.
  if (found < kMjMaxReadings && !counts.invalid && pair_count == kMjMaxPairs) {
    readings[found] = end;
    readings[found++].kind = kMjReadingSevenPairs;
  }
  // With at most three readings the end record still fits the fourth entry.
  readings[found] = end;
  return found;
}

int32_t CountFu(const TMjEvalContext& c, TMjDecomposition (&readings)[kMjMaxReadings + 1]) {
  int32_t found = DecomposeHand(*c.hand, readings);
  // The winning tile must be in slot 13, as the wait bonus and the discard-completed triplet are
  // judged from it.
  int32_t w = MjKindOf(c.hand->tiles[kMjHandSlots - 1]);
  for (int32_t i = 0; i < found; ++i) {
    TMjDecomposition& r = readings[i];
    if (r.kind == kMjReadingSevenPairs) {
      r.fu = 25;
    } else if (r.kind == kMjReadingOrphans) {
      r.fu = 30;
    } else {
      CountMeldsFu(c, r, w);
    }
  }
  return found;
}

}  // namespace sorvin
