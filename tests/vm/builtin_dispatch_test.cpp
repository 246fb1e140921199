// The registry and the calling convention, through DispatchBuiltin with a test family.
#include "vm/dispatch/builtin_dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/dispatcher_fixture.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/dispatch/builtin_registry.h"
#include "vm_fixture.h"

namespace sorvin::test {
namespace {

// Waits for as many calls as its argument says, counting in the aux word.
int wait_calls(TBuiltinCall& c) {
  // With argument 3 the count becomes 1, then 2, and both calls wait; the third makes it 3, clears
  // the word for the next user and returns "done".
  if (++*c.wait_aux < ArgInt(c, 0)) return kBuiltinWait;
  *c.wait_aux = 0;
  return ReturnString(c, "done");
}

// Reports itself done without pushing a result, so the dispatcher has to supply one.
int forgets_result(TBuiltinCall&) { return kBuiltinDone; }
int pushes_three(TBuiltinCall& c) {
  ReturnInt(c, 7);
  ReturnInt(c, 8);
  return ReturnInt(c, 9);
}
// Asks for a second argument even when the call brought one. The added 100 tells a neutral 0 (100)
// from the caller's slot.
int reads_past_count(TBuiltinCall& c) { return ReturnInt(c, ArgInt(c, 1) + 100); }
int typed(TBuiltinCall& c) {
  // Uses both arguments in one number: 2 and "abc" give 2 + 3 = 5.
  return ReturnFloat(c, ArgFloat(c, 0) + static_cast<float>(ArgString(c, 1).size()));
}

constexpr uint32_t kTrace = 0x7E570001, kWait = 0x7E570002, kForgets = 0x7E570003, kThree = 0x7E570004,
                   kPast = 0x7E570005, kTyped = 0x7E570006, kLater = 0x7E570007;
// The signatures steer the tests: "*" takes any arguments, and "[vv" lets a call with one argument
// through to the handler. The last row has no handler, so it must be stopped before the call.
constexpr TBuiltinRow kTestRows[] = {
    {kTrace, "trace_args", TBuiltinKind::kNormal, "*", TraceArgs},
    {kWait, "wait_calls", TBuiltinKind::kNormal, "i", wait_calls},
    {kForgets, "forgets_result", TBuiltinKind::kNormal, "*", forgets_result},
    {kThree, "pushes_three", TBuiltinKind::kNormal, "", pushes_three},
    {kPast, "reads_past_count", TBuiltinKind::kNormal, "[vv", reads_past_count},
    {kTyped, "typed", TBuiltinKind::kNormal, "fs", typed},
    {kLater, "written_later", TBuiltinKind::kNotYetWritten, "", nullptr},
};
const TBuiltinFamily kTestFamily{"test", kTestRows};

class DispatchTest : public VmFixture {
 protected:
  void SetUp() override {
    VmFixture::SetUp();
    // The registry and the trace are shared between tests, so both start out empty here.
    ClearBuiltinRegistry();
    Trace().clear();
    ASSERT_TRUE(RegisterBuiltinFamily(kTestFamily));
  }
  void TearDown() override {
    ClearBuiltinRegistry();
    VmFixture::TearDown();
  }
  // Pushes the arguments so that the first is on top.
  void PushArgs(std::vector<int32_t> args) {
    // Pushed from the back: {1, 2, 3} goes on as 3, 2, 1, which leaves 1 on top as argument 0.
    for (auto it = args.rbegin(); it != args.rend(); ++it) PushInt(*it);
  }
  // True means that the handler waits. The fixture owns the aux word, so a handler's count lasts
  // from one Call to the next.
  bool Call(uint32_t id, int32_t argc, bool discard) {
    return DispatchBuiltin(id, argc, discard, &until_, &aux_);
  }
  int32_t until_ = 0, aux_ = 0;
};

TEST_F(DispatchTest, KeptCallLeavesOneResultWhereTheArgumentsWereDroppedLeavesNone) {
  // The stack height starts at 1, so this slot and the one kept result make 3. The 42 below shows
  // that only the three arguments were taken.
  PushInt(42);  // the caller's own slot
  PushArgs({1, 2, 3});
  EXPECT_FALSE(Call(kTrace, 3, false));
  ASSERT_EQ(top_, 3);
  EXPECT_EQ(TopValue(0)->i, 3);
  EXPECT_EQ(TopValue(1)->i, 42);
  EXPECT_EQ(Trace().back(), "1,2,3,");

  // Pushed before the 5, so it is the second argument. Both go and no result comes, which leaves
  // the height at 3.
  PushString("s");
  PushArgs({5});
  EXPECT_FALSE(Call(kTrace, 2, true));
  EXPECT_EQ(top_, 3);
  EXPECT_EQ(Trace().back(), "5,s,");
  EXPECT_TRUE(errors().empty());
}

TEST_F(DispatchTest, WaitingHandlerSeesItsArgumentsUnchanged) {
  PushString("keep");
  PushArgs({3});
  // Argument 3 means two waiting calls and a third that finishes. "done" then takes the place of
  // the 3, so the height stays the same while "keep" lies untouched below.
  EXPECT_TRUE(Call(kWait, 1, false));
  EXPECT_TRUE(Call(kWait, 1, false));
  ASSERT_EQ(top_, 3);
  EXPECT_EQ(TopValue(0)->i, 3);
  EXPECT_EQ(TopValue(1)->str->view(), "keep");
  EXPECT_FALSE(Call(kWait, 1, false));
  ASSERT_EQ(top_, 3);
  EXPECT_EQ(TopValue(0)->str->view(), "done");
  EXPECT_EQ(aux_, 0);
}

TEST_F(DispatchTest, ResultCountIsRepaired) {
  // Two arguments go and an int 0 stands in for the result that was not pushed: height 1 + 1 = 2.
  PushArgs({1, 2});
  Call(kForgets, 2, false);
  ASSERT_EQ(top_, 2);
  EXPECT_EQ(TopValue(0)->i, 0);
  PushString("arg");
  // Of 7, 8 and 9 the first pushed is kept, right above "arg". When the result is dropped, all
  // three go and the height stays at 4.
  Call(kThree, 0, false);
  ASSERT_EQ(top_, 4);
  EXPECT_EQ(TopValue(0)->i, 7);
  EXPECT_EQ(TopValue(1)->str->view(), "arg");
  Call(kThree, 0, true);
  EXPECT_EQ(top_, 4);
}

TEST_F(DispatchTest, UnknownAndUnwrittenIdsReportAndGiveZero) {
  Call(0x12345678, 0, false);
  ASSERT_EQ(top_, 2);
  EXPECT_EQ(TopValue(0)->i, 0);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("[12345678]"), std::string::npos);
  // The unwritten row takes no arguments, yet the 9 is still removed and a zero put in its place,
  // with one report and none about the count.
  PushArgs({9});
  Call(kLater, 1, false);
  EXPECT_EQ(top_, 3);
  ASSERT_EQ(errors().size(), 2u);
  // rfind with position 0 finds the text only at the start, so this checks a prefix.
  EXPECT_EQ(errors()[1].rfind("written_later: ", 0), 0u);
}

struct BadCall {
  uint32_t id;
  std::vector<int32_t> ints;  // arguments, first on top
  bool string_second;
  const char* name;
};

TEST_F(DispatchTest, WrongCountsAndTypesAreReportedByNameWithNeutralResult) {
  const BadCall cases[] = {
      {kWait, {}, false, "wait_calls: "},      // too few
      {kWait, {1, 2}, false, "wait_calls: "},  // too many
      {kTyped, {1}, false, "typed: "},         // string missing
      {kTyped, {1, 2}, false, "typed: "},      // int where a string belongs
  };
  for (const BadCall& bc : cases) {
    errors().clear();
    PushArgs(bc.ints);
    // The arguments are already on the stack, so their number is taken off to get the height below
    // them.
    int32_t before = top_ - static_cast<int32_t>(bc.ints.size());
    EXPECT_FALSE(Call(bc.id, static_cast<int32_t>(bc.ints.size()), false));
    ASSERT_EQ(top_, before + 1) << bc.name;
    // The neutral result is an int even for typed, which otherwise gives a float.
    EXPECT_EQ(TopValue(0)->type, kTypeInt);
    EXPECT_EQ(TopValue(0)->i, 0);
    ASSERT_EQ(errors().size(), 1u) << bc.name;
    EXPECT_EQ(errors()[0].rfind(bc.name, 0), 0u) << errors()[0];
    // Takes the result off so that the next case starts at the same height.
    PopValue();
  }
  // An accessor past the count gives the neutral value instead of the caller's slot.
  PushInt(555);
  errors().clear();
  // The 555 lies where a second argument would be. Reading it would give 655; the neutral 0 gives
  // 100.
  PushArgs({1});
  Call(kPast, 1, false);
  EXPECT_EQ(TopValue(0)->i, 100);
  EXPECT_EQ(errors().size(), 1u);
  // An int is accepted where a float belongs.
  PushString("abc");
  // Pushed last, so it is the float argument, and "abc" is the string.
  PushInt(2);
  errors().clear();
  Call(kTyped, 2, false);
  EXPECT_EQ(FloatFromBits(TopValue(0)->bits), 5.0f);
  EXPECT_TRUE(errors().empty());
}

TEST_F(DispatchTest, DuplicateIdIsRefusedAndTheFirstRowStays) {
  constexpr TBuiltinRow dup[] = {{kTrace, "impostor", TBuiltinKind::kNormal, "", forgets_result}};
  EXPECT_FALSE(RegisterBuiltinFamily(TBuiltinFamily{"dup", dup}));
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_STREQ(FindBuiltin(kTrace)->name, "trace_args");
}

// The walk over every table of the engine's list is a test of the program (tests/app).
TEST(BuiltinTables, TheCheckFindsEveryFaultOfARow) {
  // The five faults: a second "[" in the first signature, then in the second row a repeated id, a
  // repeated name, an unknown letter and a null handler.
  const TBuiltinRow bad[] = {{1, "a", TBuiltinKind::kNormal, "i[s[i", TraceArgs},
                             {1, "a", TBuiltinKind::kNormal, "x", nullptr}};
  EXPECT_EQ(CheckBuiltinFamily(TBuiltinFamily{"bad", bad}).size(), 5u);
}

TEST(BuiltinTables, SignatureGrammar) {
  // The samples show the rules: at most one "[", with any number of letters after it, and "*" only
  // once and at the end.
  for (const char* ok : {"", "i", "ifnsav", "i[s", "[ii", "s*", "i[i*"})
    EXPECT_TRUE(IsValidBuiltinSignature(ok)) << ok;
  for (const char* bad : {"x", "i*i", "[i[i", "**"}) EXPECT_FALSE(IsValidBuiltinSignature(bad)) << bad;
}

}  // namespace
}  // namespace sorvin::test

namespace sorvin::test {
namespace {

class InlineTest : public DispatchTest {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    // The base class has just registered the test family; it is cleared so that only the thread
    // built-ins are left.
    ClearBuiltinRegistry();
    ASSERT_TRUE(RegisterBuiltinFamily(kThreadBuiltins));
  }
};

TEST_F(InlineTest, ThreadEndOfThreadZeroIsRefused) {
  PushInt(0);
  // The id is that of thread_end, as the prefix of the report confirms. The refusal completes the
  // call and leaves a zero.
  EXPECT_FALSE(Call(0x4ef903f3, 1, false));
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0].rfind("thread_end: ", 0), 0u);
  EXPECT_EQ(TopValue(0)->i, 0);
}

}  // namespace
}  // namespace sorvin::test
