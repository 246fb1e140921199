// Instruction numbers of the script code. An instruction is a little-endian u16 opcode followed
// directly by its operands, unaligned.
#pragma once

#include <cstdint>

namespace sorvin {

// Operator families: code = base + 8 * operator + type (low three bits).
constexpr int kOpOperatorBase = 0x100;
constexpr int kOpAssignBase = 0x1B0;
constexpr int kOpAssignDiscardBase = 0x210;
constexpr int kOpAssignElemBase = 0x270;
constexpr int kOpAssignElemDiscardBase = 0x2D0;

enum TOperator : int {
  kOperMul,
  kOperDiv,
  kOperMod,
  kOperAdd,
  kOperSub,
  kOperShr,
  kOperShl,
  kOperLe,
  kOperLt,
  kOperGe,
  kOperGt,
  kOperEq,
  kOperNe,
  kOperXor,
  kOperLogAnd,
  kOperLogOr,
  kOperAnd,
  kOperOr,
  kOperNot,
  kOperBitNot,
  kOperNeg,
  kOperPlus,
};

// The assignment families number their operators differently (<<= before >>=).
enum TAssignOperator : int {
  kAsgLet,
  kAsgMul,
  kAsgDiv,
  kAsgMod,
  kAsgAdd,
  kAsgSub,
  kAsgShl,
  kAsgShr,
  kAsgAnd,
  kAsgXor,
  kAsgOr,
};

// The arithmetic operator each compound assignment applies (let has none).
constexpr int kArithOfAssign[] = {0,        kOperMul, kOperDiv, kOperMod, kOperAdd, kOperSub,
                                  kOperShl, kOperShr, kOperAnd, kOperXor, kOperOr};

enum TOpcode : int {
  OP_PUSH_INT = 0x800,
  OP_PUSH_STR = 0x801,
  OP_LOAD = 0x802,
  OP_PUSH_FLOAT = 0x803,
  OP_CALL = 0x80F,
  OP_CALL_DISCARD = 0x810,
  OP_LOCALS = 0x829,
  OP_RETURN = 0x82B,
  OP_JMP = 0x82C,
  OP_JMP_TRUE = 0x82D,
  OP_JMP_FALSE = 0x82E,
  OP_POP = 0x82F,
  OP_SWITCH = 0x830,
  OP_CASE = 0x831,
  OP_CASE_GT = 0x832,
  OP_CASE_LT = 0x833,
  OP_SYSCALL = 0x834,
  OP_SYSCALL_DISCARD = 0x835,
  OP_ARGCHECK = 0x836,
  OP_LOAD_ELEM = 0x837,
  OP_CASE_LE = 0x838,
  OP_CASE_GE = 0x839,
  OP_LINE = 0x83A,
  OP_ON_DECIDE = 0x83B,
  OP_ON_AUX = 0x83C,
  OP_ON_CANCEL = 0x83D,
  OP_TO_INT = 0x83E,
  OP_TO_FLOAT = 0x83F,
  OP_TEXT = 0x840,
  OP_MESSAGE = 0x841,
  OP_CTRL = 0x842,
  OP_ON_ANY = 0x843,
  OP_ON_CLEAR = 0x844,
  OP_SET_BREAK = 0x845,
  OP_BREAK = 0x846,
  OP_ON_RETURN = 0x847,
  OP_JMP_TABLE = 0x850,
};

// Variable operand: {u16 flags, u32 name code, s16 slot}.
constexpr int kVarOperandSize = 8;
constexpr uint16_t VarFlags(int inc, int modifier, int scope, int type, int nidx) {
  return static_cast<uint16_t>(inc | modifier << 3 | scope << 5 | type << 8 | nidx << 11);
}
constexpr int VarFlagInc(uint16_t f) { return f & 7; }
constexpr int VarFlagModifier(uint16_t f) { return (f >> 3) & 3; }
constexpr int VarFlagScope(uint16_t f) { return (f >> 5) & 7; }
constexpr int VarFlagType(uint16_t f) { return (f >> 8) & 7; }
constexpr int VarFlagIndexCount(uint16_t f) { return f >> 11; }

// The built-in call instruction's length: a waiting built-in steps back by exactly this much.
constexpr int kSyscallLength = 8;

}  // namespace sorvin
