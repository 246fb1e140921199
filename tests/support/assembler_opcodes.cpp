/*
 * Builds the assembler's dictionary from mnemonic to opcode, operand shape and implied type.
 * Operator and assignment names come from two family tables crossed with the type suffixes; the
 * remaining instructions are listed singly and merged into the same map. The map is built on first
 * use and then shared read-only. Turning a type word into its number relies on the same suffix
 * order as the generated names.
 */
#include "tests/support/assembler_opcodes.h"

#include <utility>
#include <vector>

#include "vm/ops/opcodes.h"

namespace sorvin::test {
namespace {

// Indexed by type number 0-5. The order has to agree with the numbers in the type lists below and
// with names[] in TypeByName.
const char* const kSuffix[] = {"i", "f", "s", "ia", "fa", "sa"};

// op selects the family's block of eight codes above a base; types says which codes in that block
// get a mnemonic.
struct Family {
  const char* name;
  int op;
  std::vector<int> types;
};

// The operators and the types each one exists for.
const Family kOperators[] = {
    {"mul", kOperMul, {0, 1}},
    {"div", kOperDiv, {0, 1}},
    {"mod", kOperMod, {0}},
    {"add", kOperAdd, {0, 1, 2}},
    {"sub", kOperSub, {0, 1}},
    {"shr", kOperShr, {0}},
    {"shl", kOperShl, {0}},
    {"le", kOperLe, {0, 1, 2}},
    {"lt", kOperLt, {0, 1, 2}},
    {"ge", kOperGe, {0, 1, 2}},
    {"gt", kOperGt, {0, 1, 2}},
    {"eq", kOperEq, {0, 1, 2, 3, 4, 5}},
    {"ne", kOperNe, {0, 1, 2, 3, 4, 5}},
    {"xor", kOperXor, {0}},
    {"land", kOperLogAnd, {0}},
    {"lor", kOperLogOr, {0}},
    {"and", kOperAnd, {0}},
    {"or", kOperOr, {0}},
    {"not", kOperNot, {0, 1}},
    {"bnot", kOperBitNot, {0}},
    {"neg", kOperNeg, {0, 1}},
    {"plus", kOperPlus, {0, 1}},
};

// Names such as "mul" may repeat those of the operators because each assignment gets a prefix:
// "mul.i" is the operator, "set.mul.i" the assignment.
const Family kAssignments[] = {
    {"let", kAsgLet, {0, 1, 2, 3, 4, 5}},
    {"mul", kAsgMul, {0, 1}},
    {"div", kAsgDiv, {0, 1}},
    {"mod", kAsgMod, {0}},
    {"add", kAsgAdd, {0, 1, 2}},
    {"sub", kAsgSub, {0, 1}},
    {"shl", kAsgShl, {0}},
    {"shr", kAsgShr, {0}},
    {"and", kAsgAnd, {0}},
    {"xor", kAsgXor, {0}},
    {"or", kAsgOr, {0}},
};

// Entries are stored with operator[], so a mnemonic that is generated twice keeps only its last
// value; new names must be distinct.
std::map<std::string, OpInfo> BuildTable() {
  std::map<std::string, OpInfo> t;
  for (const auto& f : kOperators) {
    // The type is the offset inside the family's block: string addition becomes "add.s" with code
    // kOpOperatorBase + 8 * kOperAdd + 2.
    for (int ty : f.types)
      t[std::string(f.name) + "." + kSuffix[ty]] = {kOpOperatorBase + 8 * f.op + ty, Shape::kNone};
  }
  // Both variants share the family and type arithmetic and differ only in base, so a new
  // assignment family needs just one row in kAssignments.
  const std::pair<const char*, int> assign_bases[] = {{"set.", kOpAssignBase},
                                                      {"setd.", kOpAssignDiscardBase}};
  const std::pair<const char*, int> elem_bases[] = {{"eset.", kOpAssignElemBase},
                                                    {"esetd.", kOpAssignElemDiscardBase}};
  for (const auto& f : kAssignments) {
    for (int ty : f.types) {
      for (auto [prefix, base] : assign_bases)
        t[std::string(prefix) + f.name + "." + kSuffix[ty]] = {base + 8 * f.op + ty, Shape::kVar, ty};
      // For type 3, "let" yields "set.let.ia" and "setd.let.ia" but no "eset." or "esetd." name.
      if (ty > 2) continue;  // element assignments exist for the element types only
      for (auto [prefix, base] : elem_bases)
        t[std::string(prefix) + f.name + "." + kSuffix[ty]] = {base + 8 * f.op + ty, Shape::kElemVar, ty};
    }
  }
  // These entries leave type at 0, even those with a variable operand; only the assignment entries
  // above carry a type taken from the suffix.
  const std::pair<const char*, OpInfo> others[] = {
      {"push_int", {OP_PUSH_INT, Shape::kInt}},
      {"push_str", {OP_PUSH_STR, Shape::kString}},
      {"load", {OP_LOAD, Shape::kVar}},
      {"push_float", {OP_PUSH_FLOAT, Shape::kFloat}},
      {"call", {OP_CALL, Shape::kCall}},
      {"call_discard", {OP_CALL_DISCARD, Shape::kCall}},
      {"locals", {OP_LOCALS, Shape::kTypes}},
      {"return", {OP_RETURN, Shape::kNone}},
      {"jmp", {OP_JMP, Shape::kJump}},
      {"jmp_true", {OP_JMP_TRUE, Shape::kJump}},
      {"jmp_false", {OP_JMP_FALSE, Shape::kJump}},
      {"pop", {OP_POP, Shape::kNone}},
      {"switch", {OP_SWITCH, Shape::kJump}},
      {"case", {OP_CASE, Shape::kJump}},
      {"case_gt", {OP_CASE_GT, Shape::kJump}},
      {"case_lt", {OP_CASE_LT, Shape::kJump}},
      {"syscall", {OP_SYSCALL, Shape::kSyscall}},
      {"syscall_discard", {OP_SYSCALL_DISCARD, Shape::kSyscall}},
      {"argcheck", {OP_ARGCHECK, Shape::kTypes}},
      {"load_elem", {OP_LOAD_ELEM, Shape::kElemVar}},
      {"case_le", {OP_CASE_LE, Shape::kJump}},
      {"case_ge", {OP_CASE_GE, Shape::kJump}},
      {"line", {OP_LINE, Shape::kLine}},
      {"on_decide", {OP_ON_DECIDE, Shape::kJump}},
      {"on_aux", {OP_ON_AUX, Shape::kJump}},
      {"on_cancel", {OP_ON_CANCEL, Shape::kJump}},
      {"to_int", {OP_TO_INT, Shape::kNone}},
      {"to_float", {OP_TO_FLOAT, Shape::kNone}},
      {"text", {OP_TEXT, Shape::kBytes}},
      {"message", {OP_MESSAGE, Shape::kNone}},
      {"ctrl", {OP_CTRL, Shape::kBytes}},
      {"on_any", {OP_ON_ANY, Shape::kJump}},
      {"on_clear", {OP_ON_CLEAR, Shape::kNone}},
      {"set_break", {OP_SET_BREAK, Shape::kJump}},
      {"break", {OP_BREAK, Shape::kNone}},
      {"on_return", {OP_ON_RETURN, Shape::kJump}},
      {"jmp_table", {OP_JMP_TABLE, Shape::kJumpTable}},
  };
  for (const auto& [name, info] : others) t[name] = info;
  return t;
}

}  // namespace

const std::map<std::string, OpInfo>& OpcodeTable() {
  // A function-local static is initialised once, on the first call, so it also works from other
  // static initialisers, and the returned reference stays valid between calls.
  static const std::map<std::string, OpInfo> table = BuildTable();
  return table;
}

// Three spellings are accepted for each type: "farr", "fa" and "4" all return 4. The match is
// exact and case-sensitive.
int TypeByName(const std::string& name) {
  const char* const names[] = {"int", "float", "str", "iarr", "farr", "sarr"};
  for (int k = 0; k < 6; ++k) {
    if (name == names[k] || name == kSuffix[k] || name == std::to_string(k)) return k;
  }
  return -1;
}

}  // namespace sorvin::test
