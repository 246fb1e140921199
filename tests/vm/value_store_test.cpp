/*
 * Checks how values are held, counted and found, on the stack and in the variable tables. Strings
 * and arrays are shared by reference count: a copy adds a reference, while a push or a store takes
 * over the one it is given. LiveValueObjects, read before and after a step, shows whether
 * something was released. Locals are stack slots counted from the frame's base; the other scopes
 * live in tables, where a slot operand remembers the last index as a hint. The stack keeps a dummy
 * in slot 0, so an empty one has its top at 1.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/text_encoding.h"
#include "tests/vm/vm_fixture.h"
#include "vm/values/array_index.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

using test::VmFixture;
using ValueStore = VmFixture;

// The caller owns the single reference and must push, store or release the value.
TValue StringValue(const char* text) {
  TValue v;
  v.type = kTypeString;
  v.str = NewRefString(text);
  return v;
}

// Sets no object: a string or array type stays unusable until InitValueObject or the test provides
// one.
TValue Var(int32_t scope, uint32_t name, int32_t type = kTypeInt) {
  TValue v;
  v.scope = scope;
  v.name = name;
  v.type = type;
  return v;
}

TEST_F(ValueStore, PushCopyPopKeepCountsBalanced) {
  PushString("");
  // The size counts the closing zero, so an empty string has size 1.
  EXPECT_EQ(TopValue()->str->size, 1);
  EXPECT_EQ(TopValue()->type, kTypeString);
  TValue copy;
  CopyValue(copy, *TopValue());
  EXPECT_EQ(copy.str->refcount, 2);
  PopValue();
  EXPECT_EQ(copy.str->refcount, 1);
  // From here the slot owns the reference, so copy must not be released as well.
  PushValue(copy);  // the reference moves into the slot
  PushInt(-5);
  PushFloat(BitsFromFloat(1.5f));
  EXPECT_EQ(TopValue(0)->type, kTypeFloat);
  EXPECT_EQ(FloatFromBits(TopValue(0)->bits), 1.5f);
  EXPECT_EQ(TopValue(1)->i, -5);
  EXPECT_EQ(TopValue(2)->str, copy.str);
  EXPECT_EQ(top_, 4);
  for (int k = 0; k < 3; ++k) PopValue();
  EXPECT_EQ(top_, 1);
}

// Leans on the order of the type numbers: int and float first, then the string, then the arrays.
TEST_F(ValueStore, InitValueObjectGivesDefaults) {
  for (int32_t type = kTypeInt; type <= kTypeStringArray; ++type) {
    TValue v = Var(kScopeLocal, 0, type);
    InitValueObject(v);
    if (type <= kTypeFloat) {
      EXPECT_EQ(v.i, 0);
    } else if (type == kTypeString) {
      EXPECT_EQ(v.str->size, 1);
      EXPECT_EQ(v.str->refcount, 1);
    } else {
      EXPECT_EQ(v.arr->element_count(), 1);
      // The one default element is a real empty string, unlike the null cells of a bare
      // NewRefArray.
      if (type == kTypeStringArray)
        EXPECT_STREQ(v.arr->cells()[0].str->text(), "");
      else
        EXPECT_EQ(v.arr->cells()[0].i, 0);
    }
    ReleaseValue(v);
  }
}

TEST_F(ValueStore, StringArrayElementHeldElsewhereSurvivesTheArray) {
  TValue arr = Var(kScopeLocal, 0, kTypeStringArray);
  arr.arr = NewRefArray(1, 1, 3);
  for (int k = 0; k < 3; ++k) arr.arr->cells()[k].str = NewRefString("e");
  TValue held;
  held.type = kTypeString;
  held.str = arr.arr->cells()[1].str;
  ++held.str->refcount;
  // Four objects are alive here, the array and three strings. Releasing the array leaves only the
  // held one, hence the 3 below.
  int64_t live = LiveValueObjects();
  ReleaseValue(arr);
  EXPECT_EQ(LiveValueObjects(), live - 3);  // the array and two unshared elements
  EXPECT_EQ(held.str->refcount, 1);
  EXPECT_STREQ(held.str->text(), "e");
  ReleaseValue(held);
}

// 0x10000 x 0x10000 x 2 is 2^33, too many cells for a 32-bit count. A size of 0 is allowed and
// gives an array with no elements.
TEST_F(ValueStore, ArraysRefuseImpossibleSizes) {
  EXPECT_EQ(NewRefArray(-1, 1, 1), nullptr);
  EXPECT_EQ(NewRefArray(0x10000, 0x10000, 2), nullptr);
  TRefArray* empty = NewRefArray(0, 1, 1);
  ASSERT_NE(empty, nullptr);
  ReleaseArray(empty, true);
}

struct IndexCase {
  int32_t dim3, dim2, dim1;
  std::vector<int32_t> indices;  // first popped first
  int64_t flat;
};

// The first index popped belongs to dim1, the next to dim2, the last to dim3, and each wraps
// within its own size. {1, 2} on 3x4 gives 1 + 2 * 4 = 9; {1, 2, 1} on 2x3x4 gives 1 + 2 * 4 + 1 *
// 12 = 21; -6 on 5 wraps to 4.
TEST_F(ValueStore, ElementIndexRule) {
  const IndexCase cases[] =
      {
          {1, 1, 5, {-1}, 4},      {1, 1, 5, {5}, 0},        {1, 1, 5, {-6}, 4},
          {1, 1, 5, {7}, 2},       {1, 1, 5, {2}, 2},        {1, 3, 4, {1, 2}, 9},
          {1, 3, 4, {-1, -1}, 11}, {2, 3, 4, {1, 2, 1}, 21}, {2, 3, 4, {-1, -1, -1}, 23},
          {2, 3, 4, {6}, 2},  // one index on a 3-D array reaches only the first dim1 elements
      };
  for (const auto& c : cases) {
    TRefArray* a = NewRefArray(c.dim3, c.dim2, c.dim1);
    // Pushed from the back, so that indices[0] ends on top and is popped first.
    for (auto it = c.indices.rbegin(); it != c.indices.rend(); ++it) PushInt(*it);
    EXPECT_EQ(ComputeArrayIndex(a, static_cast<int>(c.indices.size())), c.flat)
        << c.dim3 << "x" << c.dim2 << "x" << c.dim1 << " first index " << c.indices[0];
    EXPECT_EQ(top_, 1);
    ReleaseArray(a, false);
  }
}

TEST_F(ValueStore, UninitialisedArrayAndObjectIndicesAreSafe) {
  TRefArray* zero = NewRefArray(0, 1, 1);
  PushInt(3);
  // With no element to wrap to, the result is -1, which a caller has to test before using it as an
  // index.
  EXPECT_EQ(ComputeArrayIndex(zero, 1), -1);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], Jp("配列が初期化されていません。"));
  ReleaseArray(zero, false);

  // A string popped as an index is released and counts as 0.
  TRefArray* a = NewRefArray(1, 1, 4);
  PushValue(StringValue("x"));
  EXPECT_EQ(ComputeArrayIndex(a, 1), 0);
  ReleaseArray(a, false);
}

TEST_F(ValueStore, SlotHintIsCheckedAndRewritten) {
  uint8_t slot[2];
  TSlotOperand hint(slot);
  hint.Set(-1);
  // The same hint serves three names. After name 1 it holds 0, which belongs to another name when
  // 2 is stored, so 2 is added at 1 and 3 at 2.
  for (uint32_t n = 1; n <= 3; ++n) StoreVariable(Var(kScopeGlobal, n), hint);
  EXPECT_EQ(hint.Get(), 2);  // a new variable writes its index

  const int16_t stale[] = {40, 0, -7};  // past the count, another name, negative
  for (int16_t s : stale) {
    hint.Set(s);
    TValue* v = FindVariable(Var(kScopeGlobal, 2), hint);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v, &GlobalVariables().items[1]);
    EXPECT_EQ(hint.Get(), 1) << "from " << s;
  }
  hint.Set(1);
  EXPECT_EQ(FindVariable(Var(kScopeGlobal, 9), hint), nullptr);
  // A failed search leaves the hint as it was.
  EXPECT_EQ(hint.Get(), 1);
  // Thread variables are always searched; the slot is left alone.
  hint.Set(33);
  StoreVariable(Var(kScopeThread, 5), hint);
  EXPECT_EQ(hint.Get(), 33);
  EXPECT_NE(FindVariable(Var(kScopeThread, 5), hint), nullptr);
}

// The table keeps a free entry: 255 values fit in 256, and the 256th makes it grow to 512. Names
// start at 1 and indices at 0, so name 256 is at 255 and name 10 is still at 9 after the growth.
TEST_F(ValueStore, TableGrowsBeforeItIsFullAndIndicesStay) {
  uint8_t slot[2];
  TSlotOperand hint(slot);
  for (uint32_t n = 1; n <= 255; ++n) StoreVariable(Var(kScopeEternal, n), TSlotOperand());
  EXPECT_EQ(EternalVariables().capacity, 256);
  hint.Set(-1);
  TValue v = Var(kScopeEternal, 256);
  v.i = 77;
  StoreVariable(v, hint);
  EXPECT_EQ(EternalVariables().count, 256);
  EXPECT_EQ(EternalVariables().capacity, 512);
  EXPECT_EQ(hint.Get(), 255);
  TValue* found = FindVariable(Var(kScopeEternal, 256), hint);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->i, 77);
  hint.Set(9);
  EXPECT_EQ(FindVariable(Var(kScopeEternal, 10), hint)->name, 10u);
}

TEST_F(ValueStore, StoreReleasesTheOldValueAndTypeFollows) {
  StoreVariable(StringValue("old"), TSlotOperand());  // a local without frame room: dropped
  // The dropped store was reported; the list is emptied so that only later errors would show.
  errors().clear();
  TValue s = StringValue("old");
  s.scope = kScopeGlobal;
  s.name = 4;
  StoreVariable(s, TSlotOperand());
  TValue n = Var(kScopeGlobal, 4);
  n.i = 8;
  int64_t live = LiveValueObjects();
  TValue* v = StoreVariable(n, TSlotOperand());
  EXPECT_EQ(LiveValueObjects(), live - 1);
  EXPECT_EQ(v->type, kTypeInt);
  EXPECT_EQ(v->i, 8);
}

// An eternal variable wins over a global and a thread one of the same name. The global lookup
// covers the eternal scope too but passes over thread variables, so it finds nothing while only
// the thread has name 7.
TEST_F(ValueStore, HashLookupsSearchScopesInOrder) {
  TValue t = Var(kScopeThread, 7);
  t.i = 3;
  StoreVariable(t, TSlotOperand());
  EXPECT_EQ(FindVariableByHash(7)->i, 3);
  EXPECT_EQ(FindGlobalVariableByHash(7), nullptr);
  TValue g = Var(kScopeGlobal, 7);
  g.i = 2;
  StoreVariable(g, TSlotOperand());
  TValue e = Var(kScopeEternal, 7);
  e.i = 1;
  StoreVariable(e, TSlotOperand());
  EXPECT_EQ(FindVariableByHash(7)->i, 1);
  EXPECT_EQ(FindGlobalVariableByHash(7)->i, 1);
  EXPECT_EQ(FindVariableByHash(8), nullptr);
}

TEST_F(ValueStore, LocalsAreFrameSlotsWithinBounds) {
  // A call frame: argument "a", the count 1, then one local.
  PushValue(StringValue("a"));
  PushInt(1);
  // The base is 3: slot 1 holds "a", slot 2 the count and slot 3 the local. So -2 reaches "a", -1
  // the count and 0 the local, while 1 is already the top and -4 lies before the stack.
  base_ = top_;
  PushInt(0);
  uint8_t slot[2];
  TSlotOperand s(slot);
  s.Set(-2);
  EXPECT_STREQ(FindVariable(Var(kScopeLocal, 0), s)->str->text(), "a");
  s.Set(-1);
  EXPECT_EQ(FindVariable(Var(kScopeLocal, 0), s)->i, 1);
  s.Set(0);
  TValue n = Var(kScopeLocal, 0);
  n.i = 9;
  StoreVariable(n, s);
  EXPECT_EQ(TopValue()->i, 9);
  EXPECT_EQ(s.Get(), 0);

  // Outside 1 .. top-1: reported; a store is dropped and its reference released.
  for (int16_t bad : {1, 40, -4, INT16_MIN}) {
    errors().clear();
    s.Set(bad);
    EXPECT_EQ(FindVariable(Var(kScopeLocal, 0), s), nullptr);
    // Counted before the string is made, so an equal count afterwards means the refused store
    // released it.
    int64_t live = LiveValueObjects();
    TValue str = StringValue("lost");
    StoreVariable(str, s);
    EXPECT_EQ(LiveValueObjects(), live) << bad;
    // One report comes from the lookup and one from the store.
    EXPECT_EQ(errors().size(), 2u) << bad;
  }
  EXPECT_EQ(TopValue(0)->i, 9);
  EXPECT_EQ(TopValue(1)->i, 0) << "nothing below the base is an argument of a built-in";
  PopValue();
  PopValue();  // at the base: nothing to pop
  EXPECT_EQ(top_, base_);
  // The argument and the count are still in slots 1 and 2; base 1 brings them back within reach of
  // a pop.
  base_ = 1;
}

// The stack grows when the top reaches the capacity: 254 pushes bring it to 255 of 256, and one
// more makes it 512. Slot k holds k, so a lost or shifted value would show.
TEST_F(ValueStore, StackGrowsBy256AndReservedPushesDoNotMoveIt) {
  for (int k = 1; k < 255; ++k) PushInt(k);
  EXPECT_EQ(stack_.capacity, 256);
  PushInt(255);
  EXPECT_EQ(top_, 256);
  EXPECT_EQ(stack_.capacity, 512);
  EXPECT_EQ(StackSlot(100)->i, 100);
  for (int k = 256; k < 510; ++k) PushInt(k);
  // The top is at 510, so the second of the four pushes would make the stack grow and could move
  // its slots. Room is reserved first, and only then is the pointer taken.
  ReserveStackSlots(4);
  TValue* arg = TopValue();
  for (int k = 0; k < 4; ++k) PushInt(k);
  EXPECT_EQ(arg->i, 509);  // still the same slot
  EXPECT_GT(stack_.capacity, top_);
  while (top_ > 1) PopValue();
}

}  // namespace
}  // namespace sorvin
