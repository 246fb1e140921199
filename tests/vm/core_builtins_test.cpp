// The VM's plain-value built-ins through the dispatcher: numbers, strings over CP932, arrays and
// variables by name. Shift-JIS samples: "ア" 83 41, "ソ" 83 5C, "表" 95 5C, "ポ" 83 7C: their
// trail bytes are an ASCII letter, a backslash and a bar.
#include <climits>
#include <cmath>

#include "host/crc32.h"
#include "host/input_state.h"
#include "platform/random.h"
#include "tests/vm/core_builtins_fixture.h"
#include "vm/values/var_table.h"

namespace sorvin::test {
namespace {

// A hex escape takes in every hex digit that follows, so "\x95\x5Cab" would not mean these two
// bytes and "ab". Text is therefore joined on with +.
const std::string kA = "\x83\x41", kSo = "\x83\x5C", kHyo = "\x95\x5C", kPo = "\x83\x7C";

class CoreBuiltins : public CoreBuiltinsFixture {};

TEST_F(CoreBuiltins, RandFollowsTheEngineGeneratorAndKeepsTheDividendSign) {
  // A fixed seed makes the draws repeatable. They lie in 0 to 32767, so the remainder by 32768
  // shows them unchanged.
  SeedRandom(1);
  EXPECT_EQ(Call("rand", {I(32768)}).i, 41);
  EXPECT_EQ(Call("rand", {I(32768)}).i, 18467);
  EXPECT_EQ(Call("rand", {I(32768)}).i, 6334);
  // The remainder takes its sign from the draw, which is not negative: 7 % -5 is 2. A divisor of
  // -5 therefore gives 0 to 4.
  for (int k = 0; k < 200; ++k) {
    int32_t r = Call("rand", {I(-5)}).i;
    ASSERT_TRUE(r >= 0 && r <= 4) << r;
  }
  EXPECT_EQ(Call("rand", {I(INT_MIN)}).type, kTypeInt);
  EXPECT_TRUE(errors().empty());
  // Zero cannot divide, so it gives 0 and a report. It comes after the check for no reports
  // because it adds one.
  EXPECT_EQ(Call("rand", {I(0)}).i, 0);
  EXPECT_TRUE(Reported("乱数の種に０が指定されました。"));
}

// A seed whose first draw is the top value: rand_float must draw again rather than give 1.0.
TEST_F(CoreBuiltins, RandFloatRedrawsTheTopValueSoItNeverReachesOne) {
  // Tries seeds from 0 up until one gives the top value on its first draw; the loop has no other
  // end.
  uint32_t seed = 0;
  for (;; ++seed) {
    SeedRandom(seed);
    if (EngineRand() == kRandMax) break;
  }
  // The search has used up the first draw, so the generator is seeded anew: one draw is thrown
  // away, and the second is the one that rand_float must end up with. A further seeding puts the
  // generator back at the start for the call itself.
  SeedRandom(seed);
  EngineRand();
  int next = EngineRand();
  SeedRandom(seed);
  BuiltinResult r = Call("rand_float", {});
  ASSERT_EQ(r.type, kTypeFloat);
  EXPECT_LT(r.f, 1.0f);
  // The scale is draw / 32767, so the top draw would give exactly 1.0.
  EXPECT_FLOAT_EQ(r.f, static_cast<float>(next / 32767.0));
}

TEST_F(CoreBuiltins, ClockProgressCountsTheDistanceEitherWayAndNeverOverflows) {
  int32_t now = Call("get_clock", {}).i;
  // The result is distance * max / duration, held at max: 500 * 100 / 1000 = 50, while a distance
  // of 5000 would give 500 and is held at 100. A duration of zero or less gives max without
  // dividing.
  struct Case {
    int64_t start_from_now;
    int32_t duration, max, expected;
  } cases[] = {
      {-500, 1000, 100, 50},    // half-way
      {-5000, 1000, 100, 100},  // past the end: held at max
      {500, 1000, 100, 50},     // a start in the future still counts its distance
      {0, 0, 77, 77},           // no duration: max
      {-10, -5, 77, 77},
  };
  for (const Case& c : cases) {
    // The sum is made in 64 bits and then reduced to 32, so a clock near either end of the range
    // wraps: with now at 200, a start 500 earlier is -300.
    int32_t start = static_cast<int32_t>(static_cast<uint32_t>(now + c.start_from_now));
    EXPECT_EQ(Call("clock_progress", {I(start), I(c.duration), I(c.max)}).i, c.expected) << c.start_from_now;
  }
  // The product and the distance pass 32 bits: the result is defined and within the type.
  Call("clock_progress", {I(now ^ INT_MIN), I(INT_MAX), I(INT_MAX)});
  EXPECT_TRUE(errors().empty());
}

TEST_F(CoreBuiltins, IntegerHelpersAndDegrees) {
  EXPECT_EQ(Call("max", {I(-3), I(2)}).i, 2);
  EXPECT_EQ(Call("min", {I(-3), I(2)}).i, -3);
  EXPECT_EQ(Call("abs", {I(-7)}).i, 7);
  EXPECT_EQ(Call("abs", {I(INT_MIN)}).i, INT_MIN);  // wraps as 32-bit arithmetic does
  EXPECT_EQ(Call("sin", {F(90.0f)}).f, 1.0f);
  float s180 = Call("sin", {F(180.0f)}).f;
  // Pi has no exact floating-point form, so the sine of 180 degrees is tiny but not zero. The test
  // pins that it is not rounded away.
  EXPECT_NE(s180, 0.0f);
  EXPECT_LT(std::fabs(s180), 1e-6f);
  EXPECT_FLOAT_EQ(Call("cos", {F(60.0f)}).f, 0.5f);
  EXPECT_FLOAT_EQ(Call("tan", {I(45)}).f, 1.0f);  // an int argument is taken as a float
  // No argument, one and two are all accepted, and each form gives 0.
  for (const auto& args : {std::vector<BuiltinArg>{}, {I(2)}, {I(9), I(3)}})
    EXPECT_EQ(Call("input_debounce", args).i, 0) << args.size();
  // Sets the press filter to 0, so that nothing the calls above set carries over into later tests.
  SetPressFilter(0);
}

struct TextCase {
  const char* name;
  std::vector<BuiltinArg> args;
  std::string expected;
};

TEST_F(CoreBuiltins, StringResultsCountCharactersAndKeepDoubleByteCharactersWhole) {
  // Positions and counts are in characters: from the five characters of the double-byte sample,
  // start 1 and count 2 give the second and third, four bytes. A count of -1 takes the rest.
  // csv_field splits at every comma, trims spaces and then takes off one outer pair of quotes, so
  // a field with a quote at one end only keeps it.
  const TextCase cases[] = {
      {"text_mid", {S("abcdef"), I(2), I(10)}, "cdef"},
      {"text_mid", {S("abcdef"), I(6), I(1)}, ""},
      {"text_mid", {S("abcdef"), I(-1), I(2)}, ""},  // a negative start lies past the end
      {"text_mid", {S("abcdef"), I(1), I(-1)}, "bcdef"},
      {"text_mid", {S(kA + kSo + kHyo + "ab"), I(1), I(2)}, kSo + kHyo},
      {"text_left", {S(kA + kSo + kHyo), I(2)}, kA + kSo},
      {"text_left", {S("ab"), I(-1)}, "ab"},
      {"text_right", {S(kA + kSo + kHyo), I(2)}, kSo + kHyo},
      {"text_right", {S("a" + kPo + "b"), I(2)}, kPo + "b"},
      {"text_right", {S("ab"), I(9)}, "ab"},
      {"int_to_text", {I(-12)}, "-12"},
      {"text_lower", {S("ABC" + kA + kSo)}, "abc" + kA + kSo},  // 83 41 keeps its trail 'A'
      {"text_upper", {S("ab" + kPo + "x")}, "AB" + kPo + "X"},
      {"csv_field", {S(" a , b "), I(0)}, "a"},
      {"csv_field", {S(" a , b "), I(1)}, "b"},
      {"csv_field", {S("a,\"b,c\""), I(1)}, "\"b"},  // quotes do not protect commas
      {"csv_field", {S("a,\"b,c\""), I(2)}, "c\""},
      {"csv_field", {S("\"x\""), I(0)}, "x"},
      {"csv_field", {S("\"in\"side\""), I(0)}, "in\"side"},
      {"csv_field", {S("\""), I(0)}, "\""},  // a single quote is kept
      {"csv_field", {S("a"), I(1)}, ""},
      {"csv_field", {S("a,b"), I(-1)}, ""},
      {"csv_field", {S(kHyo + "," + kSo), I(1)}, kSo},
  };
  for (const TextCase& c : cases) {
    BuiltinResult r = Call(c.name, c.args);
    // A failed call gives an int 0 with an empty text here, so without this check it would pass
    // for an expected "".
    EXPECT_EQ(r.type, kTypeString) << c.name;
    EXPECT_EQ(r.s, c.expected) << c.name << " of " << c.args[0].s;
  }
  EXPECT_TRUE(errors().empty());
}

struct IntCase {
  const char* name;
  std::vector<BuiltinArg> args;
  int32_t expected;
};

TEST_F(CoreBuiltins, IntegerResultsOfTheStringFunctions) {
  // text_cmp gives 1 when the second text sorts later, the reverse of strcmp's sign. B1 is a
  // larger byte than 83, so the half-width case shows that the order is not by plain bytes. "A"
  // against "_" is -1 because 'a' (61) lies above '_' (5F); unfolded, 'A' (41) would lie below it.
  // text_find ignores case and counts characters: "Y" is at 3, though at byte 4. csv_count is
  // commas plus one.
  const IntCase cases[] = {
      {"text_len", {S(kA + kSo + kHyo + "ab")}, 5},
      {"text_len", {S("")}, 0},
      {"text_cmp", {S("a"), S("b")}, 1},  // b after a
      {"text_cmp", {S("b"), S("a")}, -1},
      {"text_cmp", {S("ab"), S("ab")}, 0},
      {"text_cmp", {S("a"), S("ab")}, 1},
      {"text_cmp", {S("\xB1"), S(kA)}, 1},  // half-width kana before a double-byte character
      {"text_icmp", {S("ABC"), S("abc")}, 0},
      {"text_icmp", {S("A"), S("_")}, -1},       // folded to lower case, "_" sorts before letters
      {"text_icmp", {S(kA), S("\x83\x61")}, 1},  // a trail byte is never folded
      {"text_to_int", {S("  42abc")}, 42},
      {"text_to_int", {S("-17")}, -17},
      {"text_to_int", {S("x1")}, 0},
      {"text_to_int", {S("99999999999")}, INT_MAX},
      {"text_to_int", {S("-99999999999")}, INT_MIN},
      {"csv_count", {S("")}, 1},
      {"csv_count", {S("a,b,,")}, 4},
      {"text_find", {S("xx" + kA + "yy"), S("Y")}, 3},
      {"text_find", {S(kA + "A"), S("a")}, 1},         // not the 'A' inside 83 41
      {"text_find", {S("a" + kSo), S("\\")}, -1},      // nor the '\' inside 83 5C
      {"text_find", {S("b" + kPo + "|"), S("|")}, 2},  // nor the '|' inside 83 7C
      {"text_find", {S("abc"), S("")}, 0},
      {"text_find", {S("abc"), S("d")}, -1},
      {"text_hash", {S("ABC")}, static_cast<int32_t>(Crc32String("abc"))},
      {"text_hash", {S(kA)}, static_cast<int32_t>(Crc32String(kA))},
  };
  for (const IntCase& c : cases) {
    BuiltinResult r = Call(c.name, c.args);
    EXPECT_EQ(r.type, kTypeInt) << c.name;
    EXPECT_EQ(r.i, c.expected) << c.name << " of " << c.args[0].s;
  }
}

// A working buffer keeps 511 bytes, cut before a double-byte character that would straddle it.
TEST_F(CoreBuiltins, LongTextsAreCutOnACharacterBoundary) {
  // The double-byte character would take bytes 511 and 512. Only its first half fits into 511, so
  // it is dropped whole and 510 letters remain.
  std::string text = std::string(510, 'a') + kA + "tail";
  EXPECT_EQ(Call("text_lower", {S(text)}).s, std::string(510, 'a'));
  // 510 letters, one double-byte character and the four of "tail" make 515.
  EXPECT_EQ(Call("text_len", {S(text)}).i, 515);  // text_len has no buffer
}

TEST_F(CoreBuiltins, ArrayShapesTheLastSizeVariesFastest) {
  // The last size given goes to dim1 and the others fill dim2 and dim3 before it, with 1 for those
  // left out: {2, 3} becomes 1, 2, 3.
  struct Case {
    std::vector<BuiltinArg> sizes;
    int32_t dim3, dim2, dim1;
  } cases[] = {
      {{I(5)}, 1, 1, 5},
      {{I(2), I(3)}, 1, 2, 3},
      {{I(2), I(3), I(4)}, 2, 3, 4},
      {{I(1), I(1), I(1), I(1)}, 4, 4, 4},  // more than three: every dimension is the count
  };
  // All three kinds must agree on the shape, so every case is run for each of them.
  for (const Case& c : cases) {
    for (const char* kind : {"int_array_create", "float_array_create", "string_array_create"}) {
      BuiltinResult r = Call(kind, c.sizes);
      EXPECT_EQ((std::vector<int32_t>{r.dim3, r.dim2, r.dim1}),
                (std::vector<int32_t>{c.dim3, c.dim2, c.dim1}))
          << kind << " with " << c.sizes.size();
      if (r.type == kTypeStringArray) {
        // TakeResult writes "<null>" for a cell without a string, so this also proves that new
        // cells hold real empty strings. The comparison uses the result's own size; the shape is
        // checked above.
        EXPECT_EQ(r.texts, std::vector<std::string>(r.texts.size(), ""));
      } else {
        EXPECT_EQ(r.cells, std::vector<int32_t>(r.cells.size(), 0));
      }
    }
  }
  // The "empty" arrays still have one cell, holding an empty text or a zero.
  BuiltinResult empty = Call("string_array_empty", {});
  EXPECT_EQ(empty.type, kTypeStringArray);
  EXPECT_EQ(empty.texts, std::vector<std::string>{""});
  EXPECT_EQ(Call("int_array_empty", {}).cells, std::vector<int32_t>{0});
  EXPECT_EQ(Call("float_array_empty", {}).type, kTypeFloatArray);
  EXPECT_TRUE(errors().empty());
}

TEST_F(CoreBuiltins, BadArraySizesAreReportedAndGiveASmallArray) {
  // Both sizes are below 1 and both are raised to it, so the array has a single cell.
  BuiltinResult r = Call("int_array_create", {I(0), I(-4)});
  EXPECT_EQ(r.cells.size(), 1u);
  EXPECT_TRUE(Reported("配列数は1以上を指定してください。"));
  // Reported looks through everything since the last clear, so the int array's report has to go
  // before the float array can be shown to be silent.
  errors().clear();
  EXPECT_EQ(Call("float_array_create", {I(-3)}).cells.size(), 1u);
  EXPECT_TRUE(errors().empty()) << "only int arrays say so";
  for (const char* kind : {"int_array_create", "string_array_create"}) {
    // The product is 10^15, far beyond 32 bits. The request is refused with a report and a
    // one-cell array comes back, so the product of the result's dimensions is small enough to
    // multiply as ints.
    BuiltinResult huge = Call(kind, {I(100000), I(100000), I(100000)});
    EXPECT_EQ(huge.dim3 * huge.dim2 * huge.dim1, 1) << kind;
    EXPECT_TRUE(Reported("多すぎます")) << kind;
  }
}

TEST_F(CoreBuiltins, ArrayCopiesAreIndependentAndCheckTheirArgument) {
  TValue src;
  src.type = kTypeStringArray;
  src.arr = NewRefArray(1, 1, 2);
  src.arr->cells()[0].str = NewRefString("one");
  src.arr->cells()[1].str = NewRefString(kHyo);
  TValue keep;
  // The call below uses up src's reference, so keep holds one of its own for the steps after it
  // and is released at the end.
  CopyValue(keep, src);
  BuiltinResult copy = CallWithValue("string_array_copy", src);  // the stack owns src's reference
  EXPECT_EQ(copy.texts, (std::vector<std::string>{"one", kHyo}));
  // The cell owns its string, so the old one is released before the pointer is replaced.
  ReleaseString(keep.arr->cells()[0].str);
  keep.arr->cells()[0].str = NewRefString("changed");
  EXPECT_EQ(copy.texts[0], "one");
  ReleaseValue(keep);

  TValue ints;
  ints.type = kTypeIntArray;
  ints.arr = NewRefArray(1, 2, 1);
  // Only the second cell is written; the first shows that a new cell starts at zero.
  ints.arr->cells()[1].i = 9;
  EXPECT_EQ(CallWithValue("int_array_copy", ints).cells, (std::vector<int32_t>{0, 9}));
  EXPECT_TRUE(errors().empty());

  // A value of the wrong type is reported and replaced by a one-cell array of the kind the
  // function returns, so a script can go on using the result as an array.
  BuiltinResult wrong = Call("int_array_copy", {I(1234)});  // an int is not an array
  EXPECT_EQ(wrong.type, kTypeIntArray);
  EXPECT_EQ(wrong.cells, std::vector<int32_t>{0});
  EXPECT_FALSE(errors().empty());
  // An array of another kind counts as wrong too: three float cells give a single empty text, not
  // three.
  TValue floats;
  floats.type = kTypeFloatArray;
  floats.arr = NewRefArray(1, 1, 3);
  EXPECT_EQ(CallWithValue("string_array_copy", floats).texts, std::vector<std::string>{""});
}

TEST_F(CoreBuiltins, VariablesByNameCompleteTheGroupAndPickTheTableByTheFirstCharacter) {
  // "#x" has no group, so "@GLOBAL" is added before the name is hashed. The table stores the hash,
  // not the text, which is why the checks compare CRCs. A leading '#' picks the eternal table, '@'
  // the global one and '%' the thread's own.
  EXPECT_EQ(Call("set_variable", {S("#x"), I(7)}).i, 0);
  EXPECT_EQ(EternalVariables().count, 1);
  EXPECT_EQ(EternalVariables().items[0].name, Crc32String("#x@GLOBAL"));
  EXPECT_EQ(Call("get_variable", {S("#x")}).i, 7);
  Call("set_variable", {S("@g@SCENE"), I(3)});
  EXPECT_EQ(GlobalVariables().items[0].name, Crc32String("@g@SCENE"));  // a group is kept
  Call("set_variable", {S("%t"), I(4)});
  EXPECT_EQ(thread_vars_.count, 1);
  EXPECT_EQ(Call("get_variable", {S("%t")}).i, 4);
  // A float's bits go into the int variable unchanged, and the type stays int.
  Call("set_variable", {S("#x"), F(1.5f)});
  EXPECT_EQ(EternalVariables().items[0].type, kTypeInt);
  EXPECT_EQ(EternalVariables().items[0].bits, BitsFromFloat(1.5f));
  EXPECT_TRUE(errors().empty());

  // Three refusals follow: a local name, a name without a leading mark and a string as the value.
  Call("set_variable", {S("_local"), I(1)});
  EXPECT_TRUE(Reported("ローカル変数は設定できません"));
  Call("set_variable", {S("flag"), I(1)});
  EXPECT_TRUE(Reported("set_variable : [ flag@GLOBAL ]変数名が間違っています"));
  Call("set_variable", {S("@s"), S("text")});
  // The single entry is @g@SCENE from above, so "@s" was not created.
  EXPECT_EQ(GlobalVariables().count, 1) << "refused calls change nothing";

  // Cleared so that the quiet lookup can be seen to add nothing. Both lookups give 0 for a missing
  // variable; they differ only in the report.
  errors().clear();
  EXPECT_EQ(Call("get_variable_quiet", {S("@missing")}).i, 0);
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(Call("get_variable", {S("@missing")}).i, 0);
  EXPECT_TRUE(Reported("get_variable : 変数[ @missing@GLOBAL ]は存在しません"));
}

TEST_F(CoreBuiltins, AStringVariableIsNeitherReadAsANumberNorOverwritten) {
  // Stored directly, because set_variable refuses string values and could not create this
  // variable. Its hashed name includes the group, so that "@s" finds it below.
  TValue rec;
  rec.name = Crc32String("@s@GLOBAL");
  rec.scope = kScopeGlobal;
  rec.type = kTypeString;
  rec.str = NewRefString("keep");
  StoreVariable(rec, TSlotOperand());
  // The string counts as 0 when read as a number, and the attempt to set it is reported and leaves
  // the text as it was.
  EXPECT_EQ(Call("get_variable", {S("@s")}).i, 0);
  Call("set_variable", {S("@s"), I(5)});
  EXPECT_FALSE(errors().empty());
  EXPECT_EQ(GlobalVariables().items[0].str->view(), "keep");
}

TEST_F(CoreBuiltins, WrongArgumentTypesAreReportedByName) {
  // The neutral result is an int 0, the same as the length of an empty text, so only the report
  // shows that the call went wrong.
  BuiltinResult r = Call("text_len", {I(5)});
  EXPECT_EQ(r.type, kTypeInt);
  EXPECT_EQ(r.i, 0);
  ASSERT_FALSE(errors().empty());
  EXPECT_NE(errors().back().find("text_len"), std::string::npos) << errors().back();
}

}  // namespace
}  // namespace sorvin::test
