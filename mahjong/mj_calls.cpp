// The computers' pon and chi on the last discard. A claim is refused (0, nothing changed) when
// the plan group it would move does not fit the hand, so a script-edited plan cannot push a
// group past slot 13.
#include <algorithm>

#include "mahjong/mj_computer.h"
#include "mahjong/mj_hand_ops.h"
#include "mahjong/mj_random_draw.h"

namespace sorvin::mj {
namespace {

struct TClaim {
  TMjComputer& com;
  int32_t p;
  int32_t discard;
  int32_t kind;
  bool priority;
};

// Tenpai computers and those that discarded the kind themselves never claim.
bool MayClaim(const TClaim& c) { return !c.com.tenpai && !HasDiscardOfKind(c.com.player, c.kind); }

bool CallsAllowed(const TClaim& c) {
  return c.com.plan.doNaki != 0 && c.com.player.hand.callFlags[11] == kMjConcealed;
}

void MaybeProgress(TMjModule& m, TClaim& c) {
  if (RandValue(m) & 1) ++c.com.plan.progress;
}

int32_t Remaining(const TMjModule& m, const TClaim& c, int32_t kind) {
  return c.priority ? GetRemainingOfKind(m.wall, kind) : GetFreeRemainingOfKind(m.wall, kind);
}

int32_t TakeForClaim(TMjModule& m, const TClaim& c, int32_t kind) {
  return c.priority ? TakeTileOfKind(m.wall, kind) : TakeFreeTileOfKind(m.wall, kind);
}

// The called slots before this claim; the fourth call sets progress to 15.
int32_t StartClaim(TClaim& c) {
  const int32_t b = CalledSlotCount(c.com.player.hand);
  if (b == 9) c.com.plan.progress = 15;
  return b;
}

TClaim ClaimOf(TMjModule& m, int32_t p) {
  const TMjTableState& t = m.records.table;
  return TClaim{m.records.com[p], p, t.lastDiscard, MjKindOf(t.lastDiscard), t.priorityComputer == p};
}

// The first plan group from slot b on planned as a pon of the kind, or -1.
int32_t PonGroupFrom(const TComPlan& plan, int32_t b, int32_t kind) {
  for (int32_t s = b; s < kMjHandSlots; ++s) {
    if (plan.planKinds[s] == kind && plan.planFlags[s] == kMjPon) return s;
  }
  return -1;
}

void ExecutePon(TMjModule& m, TClaim& c, int32_t group) {
  const int32_t b = StartClaim(c);
  TMjHand& h = c.com.player.hand;
  for (int32_t s = b; s < b + 3; ++s) h.callFlags[s] = kMjPon;
  h.tiles[b] = c.discard;
  h.tiles[b + 1] = TakeForClaim(m, c, c.kind);
  h.tiles[b + 2] = TakeForClaim(m, c, c.kind);
  MovePlanGroupToFront(c.com.plan, b, group);
  std::copy(h.tiles, h.tiles + b + 3, c.com.plan.planTiles);
  std::copy(h.callFlags, h.callFlags + b + 3, c.com.plan.planTileFlags);
  const int32_t players = MjPlayerCount(m.records.table);
  h.calledMarks[b + CalledFromPosition(players, c.p, m.records.table.lastDiscarder)] = 1;
}

// The chi slot: the first uncalled slot of the kind planned as a run's middle, else the first
// planned at any run position; -1 when there is none.
int32_t ChiSlotOf(const TClaim& c) {
  int32_t first = -1;
  for (int32_t s = 0; s < kMjHandSlots; ++s) {
    const int32_t pos = c.com.plan.planFlags[s];
    if (c.com.player.hand.callFlags[s] != kMjConcealed || c.com.plan.planKinds[s] != c.kind) continue;
    if (pos == 2) return s;
    if (pos >= kMjChiFirst && pos <= 3 && first < 0) first = s;
  }
  return first;
}

void ExecuteChi(TMjModule& m, TClaim& c, int32_t slot) {
  const int32_t b = StartClaim(c);
  MovePlanGroupToFront(c.com.plan, b, slot - c.com.plan.planFlags[slot] + 1);
  TMjHand& h = c.com.player.hand;
  TComPlan& plan = c.com.plan;
  for (int32_t pos = 1; pos <= 3; ++pos) {
    const int32_t s = b + pos - 1;
    h.callFlags[s] = plan.planTileFlags[s] = pos;
    if (plan.planKinds[s] == c.kind) {
      h.tiles[s] = plan.planTiles[s] = c.discard;
      h.calledMarks[s] = 1;
    } else {
      h.tiles[s] = plan.planTiles[s] = TakeForClaim(m, c, plan.planKinds[s]);
    }
  }
}

}  // namespace

int32_t CalledFromPosition(int32_t player_count, int32_t claimer, int32_t discarder) {
  // Rows: the claiming computer; columns: the discarder 0, 1, 2 and the human. -1: not a seat
  // it can claim from, which takes the middle slot.
  static constexpr int32_t kThree[2][4] = {{-1, 2, -1, 0}, {0, -1, -1, 2}};
  static constexpr int32_t kFour[3][4] = {{-1, 2, 1, 0}, {0, -1, 2, 1}, {1, 0, -1, 2}};
  int32_t pos = -1;
  if (discarder >= 0 && discarder <= 3) {
    if (player_count == 3 && claimer >= 0 && claimer < 2) pos = kThree[claimer][discarder];
    if (player_count == 4 && claimer >= 0 && claimer < 3) pos = kFour[claimer][discarder];
  }
  return pos < 0 ? 1 : pos;
}

int32_t TryPon(TMjModule& m, int32_t p) {
  if (!IsSeatedComputer(m, p)) return 0;
  TClaim c = ClaimOf(m, p);
  if (!IsValidMjKind(c.kind) || !MayClaim(c)) return 0;
  const TMjHand& h = c.com.player.hand;
  const TComPlan& plan = c.com.plan;
  bool planned = false;
  for (int32_t s = 0; s < kMjHandSlots && !planned; ++s) {
    planned = h.callFlags[s] == kMjConcealed && plan.planFlags[s] == kMjPon && plan.planKinds[s] == c.kind;
  }
  if (!planned || !CallsAllowed(c)) return 0;
  const int32_t group = PonGroupFrom(plan, CalledSlotCount(h), c.kind);
  if (group < 0 || group > kMjHandSlots - 3) return 0;
  MaybeProgress(m, c);
  if (Remaining(m, c, c.kind) < 2) return 0;
  ExecutePon(m, c, group);
  return 1;
}

int32_t TryChi(TMjModule& m, int32_t p) {
  if (!IsSeatedComputer(m, p)) return 0;
  TClaim c = ClaimOf(m, p);
  if (!IsValidMjKind(c.kind) || !MayClaim(c)) return 0;
  const int32_t slot = ChiSlotOf(c);
  if (slot < 0 || !CallsAllowed(c)) return 0;
  const int32_t pos = c.com.plan.planFlags[slot];
  const int32_t start = slot - pos + 1;
  const int32_t low = c.kind - pos + 1;  // the run's first kind
  if (start < CalledSlotCount(c.com.player.hand) || start > kMjHandSlots - 3) return 0;
  for (int32_t i = 0; i < 3; ++i) {
    if (c.com.plan.planKinds[start + i] != low + i) return 0;  // not a run group of the plan
  }
  MaybeProgress(m, c);
  for (int32_t k = low; k < low + 3; ++k) {
    if (k != c.kind && Remaining(m, c, k) < 1) return 0;
  }
  const bool hit = c.com.plan.doNaki == 2 ? (RandValue(m) % 2 == 0) : (RandBelow(m, 4) == 0);
  if (!hit) return 0;
  ExecuteChi(m, c, slot);
  return 1;
}

}  // namespace sorvin::mj
