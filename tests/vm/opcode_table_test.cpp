// Each row is a snippet run as the main function; it leaves its answer in global variables.
#include <cmath>

#include "tests/vm/interp_fixture.h"

namespace sorvin::test {
namespace {

// One global variable that a snippet must leave behind. The type picks which of i, f and s is
// compared, and the other two keep their defaults and are not looked at.
struct Expect {
  // The name carries its @ prefix, since it is passed to Global as it stands.
  const char* var;
  int type;
  int32_t i = 0;
  float f = 0;
  const char* s = "";
};

// One snippet with the globals it must leave. A row may check several, as "post_increment" does:
// @r holds the 5 that was loaded and @x the 6 left after it.
struct Row {
  const char* name;
  // Assembler text without its own closing return: the test appends one. A label at the very end,
  // such as E: in the jump table rows, therefore lands on that return.
  const char* body;
  std::vector<Expect> expect;
};

// The three makers fill Expect by position, so the order of its fields matters: F has to give a 0
// for i, and S a 0 for both i and f, before its own value. Reordering the struct would silently
// move values into the wrong field.
Expect I(const char* var, int32_t v) { return Expect{var, kTypeInt, v}; }
Expect F(const char* var, float v) { return Expect{var, kTypeFloat, 0, v}; }
Expect S(const char* var, const char* v) { return Expect{var, kTypeString, 0, 0, v}; }

// Built once on the first call and handed out by reference. True is not one number in these rows,
// so each pins the exact value: ge.i and lt.f give -1, while gt.i, le.f and the string comparisons
// give 1. Plain and element stores differ as well: set.add.i on 5 with 2 pushes the new 7, but
// eset.add.i pushes the operand 2 and keeps the 7 in the element.
const std::vector<Row>& Rows() {
  // Integer division by zero gives the dividend times 10000 with 32-bit wrapping: 7 becomes 70000,
  // and 0x7FFFFFFF becomes -10000, because 2^31 * 10000 is a multiple of 2^32. Shift counts are
  // taken modulo 32, so 33 shifts by one: -8 becomes -4 and 1 becomes 2. A jump table index
  // outside its three labels takes the last one, for -1 just as for 5. Storing a float in an int
  // variable truncates -2.7 to -2, whereas an int element receives the raw bits, 0x3F800000 for
  // 1.0.
  static const std::vector<Row> rows = {
      {"div_by_zero", "push_int 7\npush_int 0\ndiv.i\nsetd.let.i @r", {I("@r", 70000)}},
      {"div_by_zero_wraps", "push_int 0x7FFFFFFF\npush_int 0\ndiv.i\nsetd.let.i @r", {I("@r", -10000)}},
      {"mod_by_zero", "push_int 7\npush_int 0\nmod.i\nsetd.let.i @r", {I("@r", 0)}},
      {"div_truncates", "push_int -7\npush_int 2\ndiv.i\nsetd.let.i @r", {I("@r", -3)}},
      {"mod_sign", "push_int -7\npush_int 2\nmod.i\nsetd.let.i @r", {I("@r", -1)}},
      {"int_min_div", "push_int -2147483648\npush_int -1\ndiv.i\nsetd.let.i @r", {I("@r", INT32_MIN)}},
      {"int_min_mod", "push_int -2147483648\npush_int -1\nmod.i\nsetd.let.i @r", {I("@r", 0)}},
      {"mul_wraps", "push_int 65536\npush_int 65536\nmul.i\nsetd.let.i @r", {I("@r", 0)}},
      {"add_wraps", "push_int 2147483647\npush_int 1\nadd.i\nsetd.let.i @r", {I("@r", INT32_MIN)}},
      {"neg_int_min", "push_int -2147483648\nneg.i\nsetd.let.i @r", {I("@r", INT32_MIN)}},
      {"shr_arith", "push_int -8\npush_int 33\nshr.i\nsetd.let.i @r", {I("@r", -4)}},
      {"shl_mod32", "push_int 1\npush_int 33\nshl.i\nsetd.let.i @r", {I("@r", 2)}},
      {"shl_sign_bit", "push_int 1\npush_int 31\nshl.i\nsetd.let.i @r", {I("@r", INT32_MIN)}},
      {"float_div_zero", "push_float 1.0\npush_float 0.0\ndiv.f\nsetd.let.f @r", {F("@r", 100000.0f)}},
      {"int_ge_true", "push_int 3\npush_int 2\nge.i\nsetd.let.i @r", {I("@r", -1)}},
      {"int_gt_true", "push_int 3\npush_int 2\ngt.i\nsetd.let.i @r", {I("@r", 1)}},
      {"int_le_false", "push_int 3\npush_int 2\nle.i\nsetd.let.i @r", {I("@r", 0)}},
      {"float_lt_true", "push_float 3.0\npush_float 4.0\nlt.f\nsetd.let.i @r", {I("@r", -1)}},
      {"float_ge_true", "push_float 4.0\npush_float 4.0\nge.f\nsetd.let.i @r", {I("@r", -1)}},
      {"float_le_true", "push_float 4.0\npush_float 4.0\nle.f\nsetd.let.i @r", {I("@r", 1)}},
      {"float_mixed_add", "push_int 1\npush_float 0.5\nadd.f\nsetd.let.f @r", {F("@r", 1.5f)}},
      {"string_lt_ignores_case", "push_str \"abc\"\npush_str \"ABD\"\nlt.s\nsetd.let.i @r", {I("@r", 1)}},
      {"string_eq_ignores_case", "push_str \"ABC\"\npush_str \"abc\"\neq.s\nsetd.let.i @r", {I("@r", 1)}},
      {"string_ge_is_one", "push_str \"b\"\npush_str \"a\"\nge.s\nsetd.let.i @r", {I("@r", 1)}},
      {"string_sjis_unit",
       "push_str \"\\x83\\x61\"\npush_str \"\\x83\\x41\"\neq.s\nsetd.let.i @r",
       {I("@r", 0)}},
      {"string_concat", "push_str \"ab\"\npush_str \"cd\"\nadd.s\nsetd.let.s @r", {S("@r", "abcd")}},
      {"logic",
       "push_int 2\npush_int 0\nland.i\nsetd.let.i @a\npush_int 0\npush_int 5\nlor.i\nsetd.let.i @b",
       {I("@a", 0), I("@b", 1)}},
      {"unary",
       "push_int 0\nnot.i\nsetd.let.i @a\npush_int 0\nbnot.i\nsetd.let.i @b\npush_float "
       "2.5\nneg.f\nsetd.let.f @c",
       {I("@a", 1), I("@b", -1), F("@c", -2.5f)}},
      {"array_identity",
       "load @x:iarr\nload @x:iarr\neq.ia\nsetd.let.i @a\nload @x:iarr\nload @y:iarr\nne.ia\nsetd.let.i @b",
       {I("@a", 1), I("@b", 1)}},
      {"post_increment",
       "push_int 5\nsetd.let.i @x\nload @x inc=post++\nsetd.let.i @r",
       {I("@r", 5), I("@x", 6)}},
      {"negated_pre_increment",
       "push_int 5\nsetd.let.i @x\nload @x inc=pre++ mod=neg\nsetd.let.i @r",
       {I("@r", -6), I("@x", 6)}},
      {"float_load_takes_int_bits",
       "push_int 0x3F800000\nsetd.let.i @x\nload @x:float\nsetd.let.f @r",
       {F("@r", 1.0f)}},
      {"kept_compound_pushes_new",
       "push_int 5\nsetd.let.i @x\npush_int 2\nset.add.i @x\nsetd.let.i @r",
       {I("@r", 7), I("@x", 7)}},
      {"mod_assign_zero",
       "push_int 9\nsetd.let.i @x\npush_int 0\nset.mod.i @x\nsetd.let.i @r",
       {I("@r", 0), I("@x", 0)}},
      {"div_assign_zero", "push_int 3\nsetd.let.i @x\npush_int 0\nsetd.div.i @x", {I("@x", 30000)}},
      {"float_compound_converts",
       "push_float 1.5\nsetd.let.f @x\npush_int 2\nsetd.mul.f @x",
       {F("@x", 3.0f)}},
      {"compound_creates", "push_int 4\nsetd.sub.i @n", {I("@n", -4)}},
      {"let_int_truncates", "push_float -2.7\nsetd.let.i @r", {I("@r", -2)}},
      {"let_int_nan", "push_float nan\nsetd.let.i @r", {I("@r", INT32_MIN)}},
      {"to_int_out_of_range", "push_float 3e9\nto_int\nsetd.let.i @r", {I("@r", INT32_MIN)}},
      {"let_float_converts", "push_int 3\nsetd.let.f @r", {F("@r", 3.0f)}},
      {"string_append",
       "push_str \"ab\"\nsetd.let.s @s\npush_str \"cd\"\nset.add.s @s\nsetd.let.s @r",
       {S("@r", "abcd"), S("@s", "abcd")}},
      {"elem_kept_compound_pushes_value",
       "push_int 5\npush_int 0\nesetd.let.i @a\npush_int 2\npush_int 0\neset.add.i @a\nsetd.let.i @r\n"
       "push_int 0\nload_elem @a:int\nsetd.let.i @y",
       {I("@r", 2), I("@y", 7)}},
      {"elem_let_int_raw_bits",
       "push_float 1.0\npush_int 0\nesetd.let.i @a\npush_int 0\nload_elem @a:int\nsetd.let.i @r",
       {I("@r", 0x3F800000)}},
      {"elem_float_div_zero",
       "push_float 1.5\npush_int 0\nesetd.let.f @f:float\npush_float 0.0\npush_int 0\nesetd.div.f @f:float\n"
       "push_int 0\nload_elem @f:float\nsetd.let.f @r",
       {F("@r", 15000.0f)}},
      {"elem_string_append",
       "push_str \"x\"\npush_int 0\nesetd.let.s @t:str\npush_str \"y\"\npush_int 0\neset.add.s "
       "@t:str\nsetd.let.s @r",
       {S("@r", "xy")}},
      {"elem_shift_mod32",
       "push_int 1\npush_int 0\nesetd.let.i @a\npush_int 33\npush_int 0\nesetd.shl.i @a\n"
       "push_int 0\nload_elem @a:int inc=post++\nsetd.let.i @r\npush_int 0\nload_elem @a:int\nsetd.let.i @y",
       {I("@r", 2), I("@y", 3)}},
      {"jump_table_clamps_high",
       "push_int 5\njmp_table L1 L2 L3\nL1:\npush_int 1\njmp E\nL2:\npush_int 2\njmp E\nL3:\npush_int "
       "3\nE:\nsetd.let.i @r",
       {I("@r", 3)}},
      {"jump_table_clamps_low",
       "push_int -1\njmp_table L1 L2 L3\nL1:\npush_int 1\njmp E\nL2:\npush_int 2\njmp E\nL3:\npush_int "
       "3\nE:\nsetd.let.i @r",
       {I("@r", 3)}},
      {"jump_table_middle",
       "push_int 1\njmp_table L1 L2 L3\nL1:\npush_int 1\njmp E\nL2:\npush_int 2\njmp E\nL3:\npush_int "
       "3\nE:\nsetd.let.i @r",
       {I("@r", 2)}},
      {"switch_case",
       "push_int 2\nswitch S\nS:\npush_int 1\ncase N1\nsetd.let.i @r\njmp E\nN1:\npop\npush_int 2\ncase N2\n"
       "push_int 20\nsetd.let.i @r\npop\njmp E\nN2:\npop\nE:",
       {I("@r", 20)}},
      {"case_string",
       "push_str \"Ab\"\nswitch S\nS:\npush_str \"aB\"\ncase N\npush_int 1\nsetd.let.i @r\nN:\npop",
       {I("@r", 1)}},
      {"case_without_subject", "push_int 0\ncase N\npush_int 1\nsetd.let.i @r\nN:\npop", {I("@r", 1)}},
      {"jmp_truth",
       "push_str \"\"\njmp_true T\npush_int 1\nsetd.let.i @a\nT:\npush_float 0.5\njmp_false F\npush_int "
       "1\nsetd.let.i @b\nF:",
       {I("@a", 1), I("@b", 1)}},
  };
  return rows;
}

class OpcodeTable : public InterpFixture {};

// All rows share one fixture, so each has to leave the machine as empty as it found it. An ASSERT
// that fails ends the whole test, and the rows after it do not run.
TEST_F(OpcodeTable, EveryRowLeavesItsResult) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    // The newline before return is needed because the bodies end without one; otherwise the last
    // operand or label and the return would share a line.
    std::string src = std::string(".entry main\n.func $main@T main\nmain:\n") + row.body + "\nreturn\n";
    // Only an EXPECT, so the values are still compared after a wrong end code and show how far the
    // snippet came.
    EXPECT_EQ(RunMain(src), kVmRunEnded);
    for (const Expect& e : row.expect) {
      TValue* v = Global(e.var);
      // Fatal, because the lines below read through the pointer.
      ASSERT_NE(v, nullptr) << e.var;
      // The type is checked before the value because it decides which field is read. A variable of
      // the wrong type could otherwise be read through str without holding a string.
      ASSERT_EQ(v->type, e.type) << e.var;
      if (e.type == kTypeInt)
        EXPECT_EQ(v->i, e.i) << e.var;
      else if (e.type == kTypeFloat)
        EXPECT_FLOAT_EQ(FloatFromBits(v->bits), e.f) << e.var;
      else
        EXPECT_EQ(v->str->view(), e.s) << e.var;
    }
    // Every row installs its own object with a $main@T and a thread to run it, so both go before
    // the next row loads.
    FreeAllThreads();
    FreeAllScriptObjects();
    // Most rows answer in @r, and a value left from the row before could pass for a result that
    // was never stored. "compound_creates" also depends on this: its @n must not exist yet, so
    // that subtracting 4 starts from 0 and gives -4.
    ClearVarTable(GlobalVariables());
  }
}

}  // namespace
}  // namespace sorvin::test
