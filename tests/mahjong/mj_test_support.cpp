/*
 * Turns hand notation into hand slots, supplies predictable random values and stocks the value
 * store with the bridged variables. Walls are built by installing a random source and then calling
 * mj::NewWall, so the order of draws decides the layout. Store variables are keyed by the CRC-32
 * of their name and a scope, and declaring and finding both take that scope from the binding rows.
 * The tables must be initialised before either is used.
 */
#include "tests/mahjong/mj_test_support.h"

#include "host/crc32.h"
#include "mahjong/mj_bridge.h"
#include "mahjong/mj_wall.h"
#include "tests/support/mahjong_hands.h"
#include "vm/values/var_table.h"

namespace sorvin::test {

void SetHand(TMjHand& hand, std::string_view text) {
  MjHandSlots h = ParseMjHand(text);
  for (int32_t s = 0; s < kMjHandSlots; ++s) {
    hand.tiles[s] = h.tiles[s];
    hand.callFlags[s] = h.callFlags[s];
    hand.calledMarks[s] = h.calledMarks[s];
  }
}

int32_t ScriptedMjRandom::Next() {
  // Counted before the empty check, so the failure message numbers the offending draw from 1.
  // Returning 0 lets the test run on after the failure is recorded.
  ++draws_;
  if (values_.empty()) {
    ADD_FAILURE() << "unscripted random draw " << draws_;
    return 0;
  }
  int32_t v = values_.front();
  values_.pop_front();
  return v;
}

int32_t SeededMjRandom::Next() {
  // Unsigned arithmetic wraps modulo 2^32 by design. Seed 1 becomes 2745024, whose bits 16 to 30
  // give 41, so results stay within 0 to 32767.
  state_ = state_ * 214013u + 2531011u;
  return static_cast<int32_t>((state_ >> 16) & 0x7FFF);
}

void NewShuffledWall(TMjModule& m, TMjRandom& random, int32_t players) {
  // The source stays installed after the return, so it must live as long as the module draws from
  // it.
  SetMjRandom(m, &random);
  m.records.table.playerCount = players;
  mj::NewWall(m);
}

void NewSortedWall(TMjModule& m, ScriptedMjRandom& random, int32_t players) {
  m.records.table.playerCount = players;
  const int32_t size = mj::WallSizeFor(players);
  for (int32_t pass = 0; pass < 2; ++pass) {
    for (int32_t i = 0; i < size; ++i) random.Queue({i});
  }
  // The earlier source comes back afterwards, so a test that scripts further draws has to install
  // its own again.
  TMjRandom* previous = SetMjRandom(m, &random);
  mj::NewWall(m);
  SetMjRandom(m, previous);
}

void MjVarStoreTest::SetUp() {
  // Read before the tables exist and compared after both are freed, so a difference means a test
  // kept a reference.
  live_at_start_ = LiveValueObjects();
  InitVarTable(EternalVariables());
  InitVarTable(GlobalVariables());
}

void MjVarStoreTest::TearDown() {
  FreeVarTable(EternalVariables());
  FreeVarTable(GlobalVariables());
  EXPECT_EQ(LiveValueObjects(), live_at_start_) << "strings or arrays leaked";
}

void MjVarStoreTest::DeclareMjVariables(const std::map<std::string, MjVarShape>& overrides) {
  DeclareMjVariablesInStore(overrides);
}

TValue* MjVarStoreTest::Var(std::string_view name) { return FindMjVar(name); }

void DeclareMjVariablesInStore(const std::map<std::string, MjVarShape>& overrides) {
  for (const TMjVarBinding& b : MjVarBindings()) {
    MjVarShape shape;
    if (auto it = overrides.find(b.name); it != overrides.end()) shape = it->second;
    if (shape.where == MjVarShape::kMissing) continue;
    int32_t scope = MjBindingScope(b);
    // The flipped scope hides the variable from FindMjVar, which looks only in the row's own
    // scope; VarInScope can still reach it.
    if (shape.where == MjVarShape::kOtherScope) scope = scope == kScopeGlobal ? kScopeEternal : kScopeGlobal;
    TVarTable& table = scope == kScopeEternal ? EternalVariables() : GlobalVariables();
    TValue& v = table.items[AppendVariable(table, Crc32String(b.name), scope)];
    bool array = b.kind == TMjBindingKind::kArray;
    v.type = static_cast<int16_t>(shape.type >= 0 ? shape.type : array ? kTypeIntArray : kTypeInt);
    if (IsArrayType(v.type)) {
      int32_t dim1 = shape.dim1 ? shape.dim1 : b.columns;
      int32_t dim2 = shape.dim2 ? shape.dim2 : b.rows;
      // The row count goes before the column count, so dim1 overrides columns and dim2 overrides
      // rows.
      v.arr = NewRefArray(1, dim2, dim1);
      if (v.type == kTypeStringArray) {
        for (int64_t i = 0; i < v.arr->element_count(); ++i) v.arr->cells()[i].str = NewRefString("x");
      }
    } else if (v.type == kTypeString) {
      v.str = NewRefString("text");
    }
  }
}

TValue* MjVarStoreTest::VarInScope(std::string_view name, int32_t scope) {
  TValue rec;
  rec.name = Crc32String(name);
  rec.scope = static_cast<int16_t>(scope);
  return FindVariable(rec, TSlotOperand{});
}

TValue* FindMjVar(std::string_view name) {
  for (const TMjVarBinding& b : MjVarBindings()) {
    if (name != b.name) continue;
    TValue rec;
    rec.name = Crc32String(name);
    rec.scope = static_cast<int16_t>(MjBindingScope(b));
    return FindVariable(rec, TSlotOperand{});
  }
  ADD_FAILURE() << "not a bound name: " << name;
  return nullptr;
}

}  // namespace sorvin::test
