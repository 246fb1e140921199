/*
 * Sets up and resets the state the mahjong rules work on, and ties the evaluation context to
 * arrays inside the same module object.
 */
#include "mahjong/mj_module.h"

#include "mahjong/mj_completion.h"

namespace sorvin {

TMjModule::TMjModule() { ResetMjModule(*this); }

void ResetMjModule(TMjModule& m) {
  ResetMjRecords(m.records);
  for (int32_t& w : m.waits) w = kMjEndOfList;
  m.work = TMjEvalWork{};
  for (int32_t& d : m.work.dora) d = kMjEndOfList;
  // Clearing the context also drops its pointers, so the three assignments must follow it.
  m.context = TMjEvalContext{};
  m.context.dora = m.work.dora;
  m.context.hand = &m.records.human.hand;
  m.context.waits = m.waits;
  mj::ClearWall(m.wall);
  m.planWork = TPlanWork{};
  for (int32_t& c : m.ratingCounts) c = 0;
}

TMjModule& MjModule() {
  static TMjModule module;
  return module;
}

TMjRandom* SetMjRandom(TMjModule& m, TMjRandom* random) {
  TMjRandom* previous = m.random;
  m.random = random;
  return previous;
}

TMjRandom& MjRandom(TMjModule& m) { return m.random ? *m.random : EngineMjRandom(); }

int32_t FindWaits(TMjModule& m, const TMjHand& hand) {
  // Points the context back at this list, whatever it referred to before.
  m.context.waits = m.waits;
  return FindWaits(hand, m.waits);
}

const int32_t* GetWaitList(const TMjModule& m) { return m.waits; }

}  // namespace sorvin
