/*
 * Fills the scratch plan one group at a time and keeps a count of the tiles still unplanned.
 * ResetPlanWork has to run first, since it sets the player count, the tile counts and the empty
 * slots that the searches read. Each adder checks for room, draws kinds at random until one passes
 * the class and count tests, then walks the candidates in order, and hands the chosen kind to
 * PlanSet or PlanRun, which write the slots and lower the counts.
 */
#include "mahjong/mj_plan_groups.h"

#include "mahjong/mj_random_draw.h"
#include "mahjong/mj_wall.h"

namespace sorvin::mj {
namespace {

// After this many random tries a group search takes the first kind that fits.
constexpr int32_t kGroupTries = 1000;
constexpr int32_t kClassFallbackTry = 99;  // from the hundredth try on, any kind will do

// The tens digit of a kind is its suit: kind 14 gives 1, which matches circles, 3 - 2.
bool IsSuitClass(int32_t kind, int32_t cls) { return kind / 10 == cls - kClassCharacters; }

// With three players the characters class asks for any kind: only 1m and 9m are left.
int32_t ClassFor(const TPlanWork& w, int32_t cls) {
  return w.playerCount == 3 && cls == kClassCharacters ? kClassAny : cls;
}

// A pair or triplet kind: valid, not North with three players, of the class, 3 left.
template <class InClass>
bool AcceptsSet(const TPlanWork& w, int32_t kind, int32_t cls, InClass&& in_class) {
  if (!IsValidMjKind(kind) || (w.playerCount == 3 && kind == kMjNorth)) return false;
  // A pair also asks for three left, so with four tiles to a kind, a kind already used for a pair
  // is not taken again.
  return in_class(kind, cls) && w.remaining[kind] >= 3;
}

bool AcceptsRun(const TPlanWork& w, int32_t start, int32_t cls) {
  // The class test comes first and keeps start + 2 within the suit.
  return IsRunStartOfClass(start, cls) && HasRemaining(w, start, 1) && HasRemaining(w, start + 1, 1) &&
         HasRemaining(w, start + 2, 1);
}

template <class InClass>
bool AddSet(TMjModule& m, int32_t cls, int32_t call, bool class_falls_back, InClass&& in_class) {
  TPlanWork& w = m.planWork;
  // With 14 slots a pair may start as late as slot 12 and a triplet as late as slot 11.
  if (FirstEmptyPlanSlot(w) > kMjHandSlots - 3 + (call == 0)) return false;
  const int32_t count = call == 0 ? 2 : 3;
  cls = ClassFor(w, cls);
  for (int32_t t = 0; t < kGroupTries; ++t) {
    if (class_falls_back && t >= kClassFallbackTry) cls = kClassAny;
    int32_t k = RandBelow(m, kMjKindSlots);
    if (AcceptsSet(w, k, cls, in_class)) return PlanSet(w, k, count, call), true;
  }
  // The walk drops the class, so an honour pair may end up as another kind; false means no allowed
  // kind has three tiles left.
  for (int32_t k = 1; k < kMjKindSlots; ++k) {
    if (AcceptsSet(w, k, kClassAny, in_class)) return PlanSet(w, k, count, call), true;
  }
  return false;
}

}  // namespace

void ResetPlanWork(TMjModule& m) {
  TPlanWork& w = m.planWork;
  w.playerCount = MjPlayerCount(m.records.table);
  for (int32_t k = 0; k < kMjKindSlots; ++k) w.remaining[k] = TileSetCount(w.playerCount, k);
  for (int32_t s = 0; s < kMjHandSlots; ++s) {
    w.kinds[s] = -1;
    w.calls[s] = 0;
  }
  w.doReach = w.doNaki = 0;
}

int32_t FirstEmptyPlanSlot(const TPlanWork& w) {
  int32_t s = 0;
  while (s < kMjHandSlots && w.kinds[s] != -1) ++s;
  return s;
}

bool InPairClass(int32_t kind, int32_t cls) {
  if (!IsValidMjKind(kind)) return false;
  switch (cls) {
    case kClassAny:
      return true;
    case kClassSimple:
      return IsMjSimpleKind(kind);
    case kClassHonour:
      return IsMjHonourKind(kind);
    case kClassSpecial:
      return IsMjTerminalKind(kind);
    default:
      return IsMjSuitKind(kind) && IsSuitClass(kind, cls);
  }
}

bool InTripletClass(int32_t kind, int32_t cls) {
  if (cls == kClassSpecial) return IsMjDragonKind(kind);
  return InPairClass(kind, cls);
}

bool IsRunStartOfClass(int32_t kind, int32_t cls) {
  // A run from 8 or 9 would leave its suit.
  if (!IsMjSuitKind(kind) || MjFaceOf(kind) > 7) return false;
  const int32_t f = MjFaceOf(kind);
  switch (cls) {
    case kClassAny:
      return true;
    case kClassSimple:
      // 6-7-8 is the highest run without a 9.
      return f >= 2 && f <= 6;
    case kClassHonour:
      return false;
    case kClassSpecial:
      return f == 1 || f == 7;
    default:
      return IsSuitClass(kind, cls);
  }
}

bool HasRemaining(const TPlanWork& w, int32_t kind, int32_t at_least) {
  return IsValidMjKind(kind) && w.remaining[kind] >= at_least;
}

void PlanSet(TPlanWork& w, int32_t kind, int32_t count, int32_t call) {
  int32_t s = FirstEmptyPlanSlot(w);
  for (int32_t i = 0; i < count && s < kMjHandSlots; ++i, ++s) {
    w.kinds[s] = kind;
    w.calls[s] = call;
  }
  if (kind >= 0 && kind < kMjKindSlots) w.remaining[kind] -= count;
}

void PlanRun(TPlanWork& w, int32_t start) {
  int32_t s = FirstEmptyPlanSlot(w);
  for (int32_t i = 0; i < 3 && s < kMjHandSlots; ++i, ++s) {
    w.kinds[s] = start + i;
    // A run from 14 gets kinds 14, 15, 16 with calls 1, 2, 3.
    w.calls[s] = kMjChiFirst + i;
    if (start + i >= 0 && start + i < kMjKindSlots) --w.remaining[start + i];
  }
}

// A pair keeps its class for all the random tries; the triplet search below drops it at the
// hundredth.
bool AddPlanPair(TMjModule& m, int32_t cls) { return AddSet(m, cls, 0, false, InPairClass); }

bool AddPlanTriplet(TMjModule& m, int32_t cls) { return AddSet(m, cls, kMjPon, true, InTripletClass); }

bool AddPlanRun(TMjModule& m, int32_t cls) {
  TPlanWork& w = m.planWork;
  if (FirstEmptyPlanSlot(w) > kMjHandSlots - 3) return false;
  cls = ClassFor(w, cls);
  for (int32_t t = 0; t < kGroupTries; ++t) {
    if (t >= kClassFallbackTry) cls = kClassAny;
    int32_t k = RandBelow(m, 27);  // start 27 (7-8-9 bamboo) is never drawn
    if (AcceptsRun(w, k, cls)) return PlanRun(w, k), true;
  }
  // This walk goes up to 29 and so can reach start 27, which the draw above cannot.
  for (int32_t k = 1; k < 30; ++k) {
    if (AcceptsRun(w, k, kClassAny)) return PlanRun(w, k), true;
  }
  return false;
}

bool AddPlanRunFrom(TMjModule& m, const int32_t* starts, int32_t count) {
  TPlanWork& w = m.planWork;
  if (FirstEmptyPlanSlot(w) > kMjHandSlots - 3) return false;
  // Only a listed start counts as a fit, and it still needs one tile of each of its three kinds.
  auto fits = [&](int32_t k) {
    for (int32_t i = 0; i < count; ++i) {
      if (starts[i] == k) return AcceptsRun(w, k, kClassAny);
    }
    return false;
  };
  for (int32_t t = 0; t < kGroupTries; ++t) {
    int32_t k = RandBelow(m, 27);
    if (fits(k)) return PlanRun(w, k), true;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (fits(starts[i])) return PlanRun(w, starts[i]), true;
  }
  return false;
}

}  // namespace sorvin::mj
