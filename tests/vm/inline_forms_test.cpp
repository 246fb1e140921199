// The dispatch loop runs common forms inline and hands every other shape to the family handler.
// Each row takes one of those forms through its inline shape or just outside it (wrong type,
// slot outside the frame, object in the target, last instruction of the code) and checks that
// the result, and whether an error was reported, match the general handling.
#include "tests/vm/interp_fixture.h"

namespace sorvin::test {
namespace {

// One assembled program and its fixed outcome. The general handler is not run beside it for
// comparison, so r and error are the only record of what that handling gives, and a deliberate
// change of an instruction's rule has to be made here too.
struct Row {
  // Not just a label: a name containing "last_instruction" or "outside_code" makes the test leave
  // out the closing return. Renaming such a row, or using those words for an ordinary one, changes
  // the program that runs.
  const char* name;
  // A row with a callee writes main's own return and then the function, so the text added by the
  // test lands behind the callee. There it is an unreached second return, or, in a
  // last_instruction row, nothing at all. In these bodies slot=-2 reads the callee's first
  // argument.
  const char* body;  // the main function, without its return
  // Where main itself runs off its code, @r is stored before the final instruction, since nothing
  // after it could do so. Where a callee runs off, the caller stores what came back: push_int 9 at
  // the end of $g@T still gives @r 9, with an error.
  int32_t r;         // expected @r
  // True asks for at least one report; neither the message nor the number of reports is compared.
  bool error;        // an error is reported
};

// True from ge.i is stored as -1, but from eq.i as 1. A string operand of add.i counts as 0
// silently, so "x" and 2 give 2; a missing left operand also counts as 0 but is reported. A callee
// cannot borrow the caller's value: push_with_no_left_in_frame gives 3, not 5 + 3. In
// load_push_two_operators the first sub.i makes 9 - 4 = 5 and must leave the deeper 100 for the
// second, 100 - 5 = 95. In element_add_wraps_index, 5 at index -1 and 2 at index 0 meet in element
// 0 as 7.
const Row kRows[] = {
    {"add_local_ints",
     "locals int int\npush_int 5\nsetd.let.i _a slot=0\npush_int 7\nsetd.let.i _b slot=1\n"
     "load _a slot=0\nload _b slot=1\nadd.i\nsetd.let.i @r",
     12, false},
    {"sub_wraps", "push_int -2147483648\npush_int 1\nsub.i\nsetd.let.i @r", INT32_MAX, false},
    {"ge_true_is_minus_one", "push_int 3\npush_int 3\nge.i\nsetd.let.i @r", -1, false},
    {"compare_then_jump_false",
     "push_int 0\nsetd.let.i @r\npush_int 1\npush_int 2\ngt.i\njmp_false E\npush_int 7\nsetd.let.i @r\nE:", 0,
     false},
    {"compare_then_jump_true",
     "push_int 0\nsetd.let.i @r\npush_int 1\npush_int 2\nlt.i\njmp_true E\npush_int 7\nsetd.let.i @r\nE:", 0,
     false},
    {"compare_then_local_store",
     "locals int\npush_int 4\npush_int 4\neq.i\nsetd.let.i _a slot=0\n"
     "load _a slot=0\nsetd.let.i @r",
     1, false},
    {"binary_on_string_operand", "push_str \"x\"\npush_int 2\nadd.i\nsetd.let.i @r", 2, false},
    {"binary_with_one_value", "push_int 2\nadd.i\nsetd.let.i @r", 2, true},
    {"load_outside_frame", "load _x slot=40\nsetd.let.i @r", 0, true},
    {"load_string_as_int", "locals str\nload _s slot=0\nsetd.let.i @r", 0, true},
    {"store_into_value_slot", "locals int\npush_int 4\nsetd.let.i _x slot=1\nload _x slot=0\nsetd.let.i @r",
     0, false},
    {"int_store_over_string", "locals str\npush_int 4\nsetd.let.i _s slot=0\nload _s slot=0\nsetd.let.i @r",
     4, false},
    {"string_local_round_trip",
     "locals str\npush_str \"ab\"\nsetd.let.s _s slot=0\nload _s:str slot=0\n"
     "push_str \"AB\"\neq.s\nsetd.let.i @r",
     1, false},
    {"string_store_replaces_string",
     "locals str\npush_str \"a\"\nsetd.let.s _s slot=0\npush_str \"b\"\n"
     "setd.let.s _s slot=0\nload _s:str slot=0\npush_str \"b\"\nne.s\nsetd.let.i @r",
     0, false},
    {"string_store_of_int",
     "locals str\npush_int 3\nsetd.let.s _s slot=0\nload _s:str slot=0\npush_str \"\"\n"
     "eq.s\nsetd.let.i @r",
     1, true},
    {"join_then_compare", "push_str \"ab\"\npush_str \"cd\"\nadd.s\npush_str \"ABCD\"\neq.s\nsetd.let.i @r",
     1, false},
    {"join_with_int_operand", "push_str \"ab\"\npush_int 1\nadd.s\npush_str \"ab\"\neq.s\nsetd.let.i @r", 1,
     false},
    {"string_literal_stops_at_nul",
     ".u16 0x801\n.u16 3\n.bytes 61 00 62\npush_str \"a\"\neq.s\nsetd.let.i @r", 1, false},
    {"element_add_wraps_index",
     "locals iarr\npush_int 5\npush_int -1\nesetd.add.i _a slot=0\npush_int 2\npush_int 0\n"
     "esetd.add.i _a slot=0\npush_int 0\nload_elem _a:int slot=0\nsetd.let.i @r",
     7, false},
    {"element_add_on_int_local",
     "locals int\npush_int 5\npush_int 0\nesetd.add.i _a slot=0\nload _a slot=0\n"
     "setd.let.i @r",
     0, true},
    {"element_add_outside_frame", "push_int 5\npush_int 0\nesetd.add.i _a slot=9\npush_int 1\nsetd.let.i @r",
     1, true},
    {"jump_outside_code",
     "push_int 0\nsetd.let.i @r\npush_int 0\njmp_false X\nX:\n.u16 0x82C\n.u32 0x7FFFFF00", 0, true},
    {"push_as_last_instruction", "call $g@T 0\nsetd.let.i @r\nreturn\n.func $g@T g\ng:\npush_int 9", 9, true},
    {"load_as_last_instruction", "locals int\npush_int 3\nsetd.let.i @r\nload _a slot=0", 3, true},
    {"push_then_operator", "push_int 5\npush_int 7\nsub.i\nsetd.let.i @r", -2, false},
    {"load_then_operator",
     "locals int int\npush_int 9\nsetd.let.i _a slot=0\npush_int 4\nsetd.let.i _b slot=1\n"
     "load _a slot=0\nload _b slot=1\nsub.i\nsetd.let.i @r",
     5, false},
    {"load_over_string_operand",
     "locals int\npush_int 4\nsetd.let.i _a slot=0\npush_str \"x\"\nload _a slot=0\nadd.i\n"
     "setd.let.i @r",
     4, false},
    {"push_with_no_left_in_frame",
     "push_int 5\ncall $g@T 1\nsetd.let.i @r\nreturn\n.func $g@T g\ng:\npush_int 3\nadd.i\nreturn", 3, true},
    {"call_returns_value",
     "push_int 6\ncall $g@T 1\nsetd.let.i @r\nreturn\n.func $g@T g\ng:\nargcheck int\nload _n "
     "slot=-2\npush_int 2\nmul.i\nreturn",
     12, false},
    {"call_discard_drops_result",
     "push_int 40\npush_int 6\ncall_discard $g@T 1\nsetd.let.i @r\nreturn\n.func $g@T g\ng:\npush_int "
     "9\nreturn",
     40, false},
    {"call_with_more_args_than_values",
     "push_int 6\ncall $g@T 3\nsetd.let.i @r\nreturn\n.func $g@T g\ng:\nargcheck int\nload _n "
     "slot=-2\npush_int 2\n"
     "mul.i\nreturn",
     0, true},
    {"argcheck_wrong_type",
     "push_str \"a\"\ncall $g@T 1\nsetd.let.i @r\nreturn\n.func $g@T g\ng:\nargcheck int\npush_int 7\nreturn",
     7, true},
    {"argcheck_unknown_type",
     "push_int 1\ncall $g@T 1\nsetd.let.i @r\nreturn\n.func $g@T g\ng:\n.u16 0x836\n.u16 1\n.bytes "
     "09\npush_int 7\nreturn",
     7, true},
    {"argcheck_missing_parameter",
     "call $g@T 0\nsetd.let.i @r\nreturn\n.func $g@T g\ng:\nargcheck int\nload _n slot=-2\npush_int "
     "1\nadd.i\nreturn",
     1, true},
    {"return_string_result",
     "call $g@T 0\npush_str \"AB\"\neq.s\nsetd.let.i @r\nreturn\n.func $g@T g\ng:\nlocals str\npush_str "
     "\"ab\"\n"
     "setd.let.s _s slot=0\nload _s:str slot=0\nreturn",
     1, false},
    {"return_discarded_string",
     "push_int 3\ncall_discard $g@T 0\nsetd.let.i @r\nreturn\n.func $g@T g\ng:\npush_str \"x\"\nreturn", 3,
     false},
    {"recursive_calls",
     "push_int 10\ncall $f@T 1\nsetd.let.i @r\nreturn\n.func $f@T f\nf:\nargcheck int\nload _n slot=-2\n"
     "push_int 2\nlt.i\njmp_false R\nload _n slot=-2\nreturn\nR:\nload _n slot=-2\npush_int 1\nsub.i\n"
     "call $f@T 1\nload _n slot=-2\npush_int 2\nsub.i\ncall $f@T 1\nadd.i\nreturn",
     55, false},
    {"call_cut_as_last_instruction", "push_int 3\nsetd.let.i @r\n.u16 0x80F\n.u16 0", 3, true},
    {"load_push_operator",
     "locals int\npush_int 9\nsetd.let.i _a slot=0\nload _a slot=0\npush_int 4\nsub.i\nsetd.let.i @r", 5,
     false},
    {"load_push_two_operators",
     "locals int\npush_int 9\nsetd.let.i _a slot=0\npush_int 100\nload _a slot=0\npush_int 4\n"
     "sub.i\nsub.i\nsetd.let.i @r",
     95, false},
    {"load_push_mul_wraps",
     "locals int\npush_int 65536\nsetd.let.i _a slot=0\nload _a slot=0\npush_int 65536\nmul.i\n"
     "setd.let.i @r",
     0, false},
    {"load_push_compare_jump",
     "locals int\npush_int 3\nsetd.let.i _a slot=0\npush_int 1\nsetd.let.i @r\nload _a slot=0\n"
     "push_int 2\nge.i\njmp_true E\npush_int 8\nsetd.let.i @r\nE:",
     1, false},
    {"load_push_then_store",
     "locals int\npush_int 3\nsetd.let.i _a slot=0\nload _a slot=0\npush_int 4\nsetd.let.i @r\n"
     "setd.let.i _a slot=0",
     4, false},
    {"load_push_general_operator",
     "locals int\npush_int 9\nsetd.let.i _a slot=0\nload _a slot=0\npush_int 2\ndiv.i\n"
     "setd.let.i @r",
     4, false},
    {"load_push_as_last_instruction", "locals int\npush_int 3\nsetd.let.i @r\nload _a slot=0\npush_int 4", 3,
     true},
    {"load_push_operator_as_last_instruction",
     "locals int\npush_int 3\nsetd.let.i @r\nload _a slot=0\npush_int 4\n.u16 0x118", 3, true},
    {"load_push_operator_cut_push",
     "locals int\npush_int 3\nsetd.let.i @r\nload _a slot=0\n.u16 0x800\n.u16 0x118", 3, true},
    {"argcheck_cut_as_last_instruction",
     "call $g@T 0\nsetd.let.i @r\nreturn\n.func $g@T g\ng:\npush_int 4\n.u16 0x836\n.u16 3\n.bytes 00", 4,
     true},
};

class InlineForms : public InterpFixture {};

// All rows share one test and one process state, so each must start without the errors, objects
// and globals of the row before. The checks are EXPECT rather than ASSERT: a failing row still
// reaches the cleanup below and the remaining rows still run, with the trace naming the row at
// fault.
TEST_F(InlineForms, EveryShapeGivesTheGeneralResult) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // The error check only asks whether the list is empty, so a report left by the previous row
    // would count against this one.
    errors().clear();
    // Rows whose last instruction is meant to end the code run off it (reported, then return).
    bool ends_code = std::string(row.name).find("last_instruction") != std::string::npos ||
                     std::string(row.name).find("outside_code") != std::string::npos;
    // With a return appended, the tested instruction would no longer be the last one and its
    // bounds check at the end of the code would not be reached. The plain newline only finishes
    // the source line.
    std::string src =
        std::string(".func $main@T main\nmain:\n") + row.body + (ends_code ? "\n" : "\nreturn\n");
    // Rows that expect an error must end normally as well: a bad operand, a cut instruction or a
    // jump out of the code is reported, and the run still finishes with this result.
    EXPECT_EQ(RunMain(src), kVmRunEnded);
    // Has to be read before the globals are cleared at the end of the loop.
    EXPECT_EQ(GlobalInt("@r"), row.r);
    EXPECT_EQ(!errors().empty(), row.error);
    FreeAllThreads();
    FreeAllScriptObjects();
    // Without this a row that failed to store @r could pass on the value an earlier row left
    // there.
    ClearVarTable(GlobalVariables());
  }
}

}  // namespace
}  // namespace sorvin::test
