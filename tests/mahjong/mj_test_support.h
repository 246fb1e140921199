// Helpers of the mahjong tests: hands from the notation of tests/support/mahjong_hands.h, a
// scripted random source, and a value store holding the 77 bridged variables.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "mahjong/mj_module.h"
#include "mahjong/mj_random.h"
#include "vm/values/value.h"

namespace sorvin::test {

void SetHand(TMjHand& hand, std::string_view text);

// Answers from a queue, in order, and counts the draws; a draw nobody scripted fails the test.
class ScriptedMjRandom : public TMjRandom {
 public:
  void Queue(std::initializer_list<int32_t> values) { values_.insert(values_.end(), values); }
  int32_t Next() override;
  int32_t draws() const { return draws_; }
  size_t pending() const { return values_.size(); }

 private:
  std::deque<int32_t> values_;
  int32_t draws_ = 0;
};

// The engine's 15-bit generator with a state of its own, for property tests over many seeds.
class SeededMjRandom : public TMjRandom {
 public:
  explicit SeededMjRandom(uint32_t seed) : state_(seed) {}
  int32_t Next() override;

 private:
  uint32_t state_;
};

// The source installed and a new wall for the player count shuffled by it.
void NewShuffledWall(TMjModule& m, TMjRandom& random, int32_t players);

// A new wall for the player count laid out by kind and copy: the scripted source answers i at
// step i of both shuffle passes, so no swap moves a tile.
void NewSortedWall(TMjModule& m, ScriptedMjRandom& random, int32_t players);

// How one bound variable is declared in the fixture store.
struct MjVarShape {
  enum Where { kDeclared, kMissing, kOtherScope } where = kDeclared;
  int32_t type = -1;  // -1: the row's own type (int or int array)
  int32_t dim1 = 0;   // 0: the row's own size
  int32_t dim2 = 0;
};

// Declares all 77 variables at their sizes as 0 in the live eternal and global tables, except
// those named in overrides.
void DeclareMjVariablesInStore(const std::map<std::string, MjVarShape>& overrides = {});
// The declared variable of a bound name in its own scope (null when not declared there).
TValue* FindMjVar(std::string_view name);

// The eternal and global tables of the value store, emptied before and after every test.
class MjVarStoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Declares all 77 variables at their sizes as 0, except those named in overrides.
  void DeclareMjVariables(const std::map<std::string, MjVarShape>& overrides = {});
  // The declared variable of a bound name in its own scope (null when not declared there).
  TValue* Var(std::string_view name);
  TValue* VarInScope(std::string_view name, int32_t scope);

 private:
  int64_t live_at_start_ = 0;
};

}  // namespace sorvin::test
