// The verified path against the checked one: the same programs give the same results, reports,
// records and variables on both, and the functions the verifier refuses run on the checked path
// with its reports. SORVIN_VM_CHECKED_PATH=1 runs the whole suite with the verified path off.
#include <cstdlib>
#include <sstream>

#include "tests/vm/interp_fixture.h"
#include "vm/exec/verified_code.h"

namespace sorvin::test {
namespace {

// Reads the environment on each call. Only the first character counts, so "1" and "10" both turn
// the verified path off, while an unset or empty variable or "0" leaves it on.
bool ProcessDefaultPath() {
  const char* env = std::getenv("SORVIN_VM_CHECKED_PATH");
  return !(env && *env == '1');
}
// The initialiser is here for its side effect: it picks the path before main runs the tests. The
// constant itself is always true.
const bool kDefaultPath = [] {
  SetVerifiedPathForTesting(ProcessDefaultPath());
  return true;
}();

// Everything a run leaves that a script or a player could see.
struct Outcome {
  int32_t result = 0;
  std::vector<std::string> errors;
  std::vector<int32_t> records;
  std::string globals;
  // Compares all four fields, so one EXPECT_EQ on two outcomes covers the result, the text and
  // order of the reports, the order of the records and the globals.
  bool operator==(const Outcome&) const = default;
};

// googletest finds this by argument-dependent lookup when an outcome fails to match. Reports and
// records appear only as counts, so two outcomes can print alike and still differ in a report's
// text or a record's value.
void PrintTo(const Outcome& o, std::ostream* os) {
  *os << "result " << o.result << ", " << o.errors.size() << " reports, " << o.records.size()
      << " records, globals " << o.globals;
}

// Writes the global table as one text, in table order, so two runs match only if the same
// variables stand in the same order with the same name key, type, scope and value.
std::string DescribeGlobals() {
  std::ostringstream out;
  const TVarTable& t = GlobalVariables();
  for (int32_t k = 0; k < t.count; ++k) {
    const TValue& v = t.items[k];
    // std::hex stays set on the stream, so the numbers that follow, values included, come out in
    // hex as well; a 32-bit -1 reads as ffffffff.
    out << std::hex << v.name << ':' << v.type << ':' << v.scope << '=';
    // A null string prints as an empty one. A value that none of these branches takes leaves only
    // its name, type and scope in the text.
    if (v.type == kTypeString)
      out << '"' << (v.str ? std::string(v.str->view()) : "") << '"';
    else if (IsArrayType(v.type) && v.arr && v.type != kTypeStringArray)
      for (int64_t e = 0; e < v.arr->element_count(); ++e) out << v.arr->cells()[e].i << ',';
    else if (!IsObjectType(v.type))
      out << v.i;
    out << ';';
  }
  return out.str();
}

// The choice of path is process-wide state. The helpers set it before they load a source, and
// TearDown puts the process default back.
class VerifiedPaths : public InterpFixture {
 protected:
  void TearDown() override {
    // Without this, the next test in the binary would run on whichever path the last helper chose.
    SetVerifiedPathForTesting(kDefaultPath && ProcessDefaultPath());
    InterpFixture::TearDown();
  }

  // Runs the source once from empty reports and records, copies what it left, then frees the
  // threads, script objects and globals so that the second run starts like the first. This also
  // frees objects the caller loaded, so a program that calls into another object needs that object
  // loaded again before each run.
  Outcome RunOn(bool verified, const std::string& source) {
    SetVerifiedPathForTesting(verified);
    errors().clear();
    RecordedValues().clear();
    Outcome o;
    o.result = RunMain(source);
    o.errors = errors();
    o.records = RecordedValues();
    // Has to come before ClearVarTable below, or there would be no globals left to compare.
    o.globals = DescribeGlobals();
    FreeAllThreads();
    FreeAllScriptObjects();
    ClearVarTable(GlobalVariables());
    return o;
  }

  // Whether the verifier took $main@T of the source.
  bool Accepted(const std::string& source) {
    // Nothing is run here: the source is loaded with the verified path on and its decoded form is
    // looked up. The objects are all freed at the end, so call this before loading any other
    // object a test needs.
    SetVerifiedPathForTesting(true);
    TScriptObject* o = Load(source);
    const TDecodedCode* dc = DecodedCodeFor(o->code);
    // No decoded form at all counts as refused, and so does a negative index for the function's
    // first instruction.
    bool ok = dc && dc->IndexAt(FindFunctionInObject(*o, Crc32String("$main@T"))) >= 0;
    FreeAllScriptObjects();
    return ok;
  }

  void ExpectSameOnBothPaths(const std::string& source) {
    Outcome checked = RunOn(false, source);
    Outcome verified = RunOn(true, source);
    EXPECT_EQ(verified.result, checked.result);
    EXPECT_EQ(verified.errors, checked.errors);
    EXPECT_EQ(verified.records, checked.records);
    EXPECT_EQ(verified.globals, checked.globals);
  }
};

struct Program {
  const char* name;
  const char* body;  // of $main@T, after its label
};

// Every superinstruction in its shape and with values of other shapes, and the checked
// instructions inside verified code.
const Program kPrograms[] = {
    {"int_loop_with_compound_and_steps", R"(
  locals int int float
L:
  load _i slot=0
  push_int 50
  lt.i
  jmp_false E
  load _i slot=0
  setd.add.i _x slot=1
  load _i slot=0 inc=pre++
  pop
  load _x slot=1 inc=post-- mod=neg
  setd.let.i @last
  push_int 3
  setd.mul.i _x slot=1
  push_int 7
  setd.xor.i _x slot=1
  load _x slot=1
  push_int 0
  div.i
  setd.let.i @div
  jmp L
E:
  load _x slot=1
  setd.let.i @r
  load _f:float slot=2 inc=pre++
  pop
  load _f slot=2 inc=pre++
  pop
  return
)"},
    {"locals_of_other_types_in_fused_forms", R"(
  locals float str int
  push_float 1.5
  setd.let.f _f slot=0
  load _f slot=0
  push_int 2
  lt.i
  jmp_false A
  push_int 1
  syscall_discard 2 1
A:
  load _f slot=0
  push_int 2
  add.i
  setd.let.i @r
  load _s slot=1
  load _k slot=2
  gt.i
  jmp_true B
  push_int 2
  syscall_discard 2 1
B:
  push_int 4
  setd.add.i _s slot=1
  load _s slot=1
  setd.add.i _k slot=2
  load _s slot=1 inc=pre++
  pop
  return
)"},
    {"strings_joined_compared_and_kept", R"(
  locals str str str int int
  push_str "ab"
  setd.let.s _p slot=0
  push_str "cd"
  setd.let.s _q slot=1
L:
  load _p:str slot=0
  load _q:str slot=1
  add.s
  setd.let.s _s slot=2
  load _s:str slot=2
  push_str "abcd"
  ne.s
  jmp_true M
  load _c slot=3
  push_int 10
  add.i
  setd.let.i _c slot=3
  load _s:str slot=2
  push_str "ABcd"
  eq.s
  jmp_false M
  load _c slot=3 inc=post++
  pop
M:
  load _i slot=4 inc=pre++
  push_int 3
  lt.i
  jmp_true L
  load _s:str slot=2
  setd.let.s @kept
  load _q:str slot=1
  load _p:str slot=0
  add.s
  setd.let.s _s slot=2
  load _s:str slot=2
  setd.let.s @r
  load _s:str slot=2
  load _s:str slot=2
  add.s
  setd.let.s _s slot=2
  load _s:str slot=2
  set.add.s _s slot=2
  setd.let.s @twice
  load _c slot=3
  setd.let.i @c
  return
)"},
    {"globals_missing_then_hinted", R"(
L:
  push_int 3
  setd.add.i @g
  load @g inc=post++
  pop
  load #e inc=pre--
  pop
  load @g
  push_int 20
  lt.i
  jmp_true L
  push_int 5
  setd.let.i @h
  load @h
  setd.sub.i @g
  push_str "x"
  setd.let.s @s
  load @s inc=pre++
  pop
  push_int 1
  setd.add.i @s
  return
)"},
    {"array_elements_wrapped_and_mistyped", R"(
  locals iarr int
L:
  push_int 3
  load _i slot=1
  push_int 7
  mod.i
  push_int 3
  sub.i
  esetd.add.i _a slot=0
  load _i slot=1 inc=pre++
  pop
  load _i slot=1
  push_int 40
  lt.i
  jmp_true L
  push_int 0
  load_elem _a slot=0
  setd.let.i @r
  push_int 2
  push_int 0
  esetd.mul.i _i slot=1
  return
)"},
    {"calls_recursion_and_parameter_reports", R"(
  push_int 12
  call $fact@T 1
  setd.let.i @r
  push_str "x"
  call_discard $fact@T 1
  call_discard $fact@T 0
  push_int 3
  push_str "s"
  call $two@T 2
  setd.let.s @two
  push_int 1
  call $other@T 1
  setd.let.i @other
  return
.func $fact@T fact
fact:
  argcheck int
  push_int 1
  load _n slot=-2
  ge.i
  jmp_false MORE
  push_int 1
  return
MORE:
  load _n slot=-2
  push_int -1
  load _n slot=-2
  add.i
  call $fact@T 1
  mul.i
  return
.func $two@T two
two:
  argcheck str int
  load _s:str slot=-2
  load _n slot=-3
  pop
  return
)"},
    // A frame that set a break target and returned leaves nothing behind for the next call at
    // its depth: the break in $h finds no target, on either path.
    {"a_new_frame_keeps_nothing_of_the_last_one", R"(
  locals int
L:
  call_discard $h@T 0
  call_discard $g@T 0
  load _i slot=0 inc=pre++
  push_int 3
  lt.i
  jmp_true L
  return
.func $h@T h
h:
  break
  push_int 1
  syscall_discard 2 1
  return
.func $g@T g
g:
  set_break X
  push_int 2
  syscall_discard 2 1
  return
X:
  push_int 99
  syscall_discard 2 1
  return
)"},
    {"waits_lines_and_checked_instructions", R"(
  locals int
L:
  line 7
  load _i slot=0
  push_int 3
  lt.i
  jmp_false E
  load _i slot=0
  syscall_discard 2 1
  push_int 10
  syscall_discard 1 1
  load _i slot=0
  switch S
S:
  push_int 1
  case C
  pop
  jmp D
C:
  pop
  push_int 100
  syscall_discard 2 1
D:
  load _i slot=0
  jmp_table T0 T1 T2
T0:
T1:
T2:
  load _i slot=0 inc=pre++
  pop
  jmp L
E:
  line 9
  load _i:str slot=0
  pop
  return
)"},
};

// Acceptance is checked first because a refused program would run on the checked path both times,
// and the two outcomes would then match without testing the verified path.
TEST_F(VerifiedPaths, EveryProgramGivesTheSameOutcomeOnBothPaths) {
  // A second object, so that calls and returns cross from one decoded form to another.
  const std::string other =
      ".func $other@T other\nother:\nargcheck int\nload _n slot=-2\npush_int 1\nadd.i\nreturn\n";
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    std::string source = std::string(".func $main@T main\nmain:\n") + p.body;
    EXPECT_TRUE(Accepted(source));
    Load(other, "OTHER.SNO");
    Outcome checked = RunOn(false, source);
    // Loaded a second time because the run before it freed every script object, this one included.
    Load(other, "OTHER.SNO");
    Outcome verified = RunOn(true, source);
    EXPECT_EQ(verified, checked) << "checked: " << checked.globals << "\nverified: " << verified.globals;
  }
}

// Each relation with each jump sense, over values below, at and above the bound, against a
// constant and against a second local.
TEST_F(VerifiedPaths, FusedComparesJumpAsTheirInstructionsDo) {
  std::string body = "  locals int int\n";
  // Runs on through all the nested loops, so that each case has labels of its own in the one
  // function they share.
  int label = 0;
  const char* relations[] = {"lt.i", "le.i", "gt.i", "ge.i", "eq.i", "ne.i"};
  // The last pair sets the lowest 32-bit integer against zero. It is written as a difference
  // because 2147483648 on its own does not fit an int.
  const int values[][2] = {{1, 2}, {2, 2}, {3, 2}, {-2147483647 - 1, 0}};
  for (const char* rel : relations) {
    for (const char* jump : {"jmp_true", "jmp_false"}) {
      for (const auto& v : values) {
        // Both forms compare the same two numbers; only the source of the right-hand one changes,
        // from a constant to slot 1.
        for (bool two_locals : {false, true}) {
          // The counter goes up only in the second name, so both labels of a case carry the same
          // number: T0 with N0, then T1 with N1.
          std::string t = "T" + std::to_string(label), n = "N" + std::to_string(label++);
          body += "  push_int " + std::to_string(v[0]) + "\n  setd.let.i _a slot=0\n  push_int " +
                  std::to_string(v[1]) + "\n  setd.let.i _b slot=1\n  load _a slot=0\n";
          body += two_locals ? "  load _b slot=1\n" : "  push_int " + std::to_string(v[1]) + "\n";
          // Each case records one value: 1 if the jump is taken, 0 if it falls through and then
          // skips the other branch. For the pair 1, 2 with lt.i, jmp_true records 1 and jmp_false
          // records 0.
          body += "  " + std::string(rel) + "\n  " + jump + " " + t +
                  "\n  push_int 0\n  syscall_discard 2 1\n  jmp " + n + "\n" + t +
                  ":\n  push_int 1\n  syscall_discard 2 1\n" + n + ":\n";
        }
      }
    }
  }
  std::string source = ".func $main@T main\nmain:\n" + body + "  return\n";
  EXPECT_TRUE(Accepted(source));
  Outcome checked = RunOn(false, source);
  // Six relations, two jump senses, four value pairs and two operand forms make 96. The count
  // shows that the checked run went through every case, and the comparison below holds the
  // verified run to the same list.
  EXPECT_EQ(checked.records.size(), 96u);
  EXPECT_EQ(RunOn(true, source), checked);
}

// A wait steps back to its built-in call in the file's code, and a line mark is the frame's line,
// whichever path ran the function.
TEST_F(VerifiedPaths, AWaitingFrameStandsAtItsCallInTheFilesCode) {
  const std::string source =
      ".func $main@T main\nmain:\nline 4\npush_int 1\npush_int 50\nsyscall_discard 1 1\nreturn\n";
  for (bool verified : {false, true}) {
    SCOPED_TRACE(verified);
    SetVerifiedPathForTesting(verified);
    host.advance_on_sleep = false;
    TScriptObject* o = Load(source);
    TScriptThread* t = StartThread("$main@T", 0);
    EXPECT_EQ(RunTick(), 0);
    // line (4 bytes), two pushes (6 each): the call starts at offset 16 of the function.
    EXPECT_EQ(t->frame().code, FindFunctionInObject(*o, Crc32String("$main@T")) + 16);
    EXPECT_EQ(t->frame().line, 4);
    // The two values are the 1 pushed first and the 50 that is the call's one argument. The
    // argument is still on the stack because the frame stands at the call again, not after it.
    EXPECT_EQ(t->frame().top - t->frame().base, 2);
    // Comes after the checks, since they read through t and o, which point to what is freed here.
    FreeAllThreads();
    FreeAllScriptObjects();
  }
}

// Functions the verifier refuses; each runs on the checked path, with its reports, whether or
// not the verified path is on.
TEST_F(VerifiedPaths, RefusedFunctionsRunOnTheCheckedPathWithItsReports) {
  // Raw .u16, .u32 and .bytes lines spell out encodings directly. A new row must be refused by the
  // verifier and also give at least one report on the checked path, or the loop below fails. In
  // the row where depths disagree, the jump reaches A with an empty stack while the other way
  // arrives with the 2 on it; the checked run takes the jump, so the store at A finds nothing to
  // take.
  const Program rows[] = {
      {"jump_outside", ".u16 0x82C\n.u32 0x7FFFFFF0\n"},
      {"jump_into_an_operand", "jmp A\nA:\npush_int 1\n.u16 0x82C\n.u32 0xFFFFFFFB\nreturn\n"},
      {"case_into_an_operand", "push_int 1\nswitch S\nS:\npush_int 2\n.u16 0x831\n.u32 1\npop\nreturn\n"},
      {"runs_off_the_end", "push_int 1\nsetd.let.i @r\n"},
      {"depths_disagree_where_paths_meet", "push_int 1\njmp_true A\npush_int 2\nA:\nsetd.let.i @r\nreturn\n"},
      {"stack_underflow", "add.i\nsetd.let.i @r\nreturn\n"},
      {"local_slot_outside_the_frame", "locals int\nload _x slot=3\nsetd.let.i @r\nreturn\n"},
      {"negative_call_count", "call_discard $g@T -3\nreturn\n.func $g@T g\ng:\nreturn\n"},
      {"negative_locals_count", ".u16 0x829\n.u16 0xFFFF\nreturn\n"},
      {"bad_local_type", ".u16 0x829\n.u16 1\n.bytes 09\nreturn\n"},
      {"unknown_opcode", ".u16 0x999\npush_int 1\nsetd.let.i @r\nreturn\n"},
      {"bad_type_and_scope_bits", ".u16 0x802\n.u16 0x07E0\n.u32 1\n.u16 0\nsetd.let.i @r\nreturn\n"},
      {"bad_index_count", "push_int 1\n.u16 0x837\n.u16 0x0000\n.u32 5\n.u16 0\npop\nreturn\n"},
      {"jump_table_target_outside", "push_int 0\n.u16 0x850\n.u16 1\n.u32 0x40000000\nreturn\n"},
      {"string_past_the_end", ".u16 0x801\n.u16 0x7000\n.bytes 41 42\n"},
      {"truncated_operand", ".u16 0x800\n.bytes 01\n"},
  };
  for (const Program& row : rows) {
    SCOPED_TRACE(row.name);
    std::string source = std::string(".func $main@T main\nmain:\n") + row.body;
    EXPECT_FALSE(Accepted(source));
    Outcome checked = RunOn(false, source);
    // Keeps the comparison below from passing on two silent runs.
    EXPECT_FALSE(checked.errors.empty());
    EXPECT_EQ(RunOn(true, source), checked);
  }
  // The control case: a well-formed body under the same header is accepted, so the refusals above
  // come from the bodies and not from the header or from a helper that refuses everything.
  EXPECT_TRUE(Accepted(".func $main@T main\nmain:\npush_int 1\nsetd.let.i @r\nreturn\n"));
}

}  // namespace
}  // namespace sorvin::test
