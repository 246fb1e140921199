// The pre-decoded form of a script object's functions that passed verification, and the
// verifier that builds it. Every decoded instruction keeps the code offset it came from, so
// waits, line marks, reports and saved frames still speak in positions of the file's code.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace sorvin {

// An assignment's operator when it stores the value as it is.
constexpr uint8_t kOperLet = 0xFF;

// Handlers of the verified run loop; the label table there lists them in this order.
enum TKind : uint8_t {
  kKindChecked,  // run by the family handler of the checked path
  kKindPushInt,
  kKindPushStr,
  kKindLoadLocal,
  kKindLoadGlobal,
  kKindLetLocalInt,
  kKindLetLocalStr,
  kKindAssignLocalInt,
  kKindAssignGlobalInt,
  kKindIntBinary,
  kKindJmp,
  kKindJmpFalse,
  kKindJmpTrue,
  kKindPop,
  kKindCall,
  kKindReturn,
  kKindArgCheck,
  kKindLocals,
  kKindElemAssignLocalInt,  // compound assignment to one element of a local int array, dropped
  kKindSyscall,
  // Superinstructions: each covers `span` instructions and falls back to its first one's plain
  // handler when the values do not have the shapes it expects.
  kKindCompareJump,          // load local, push int, compare, conditional jump
  kKindCompareJumpLL,        // load local, load local, compare, conditional jump
  kKindLoadPushOp,           // load local, push int, int operator
  kKindPushAssignLocal,      // push int, compound assignment to a local, dropped
  kKindLoadAssignLocal,      // load local, compound assignment to a local, dropped
  kKindIncLocalPop,          // ++/-- on a local, dropped
  kKindIncGlobalPop,         // ++/-- on a global or eternal, dropped
  kKindPushAssignGlobal,     // push int, compound assignment to a global or eternal, dropped
  kKindStrEqJump,            // load local string, push string, ==/!= , conditional jump
  kKindLoadLoadAddStr,       // load two local strings and join them
  kKindJoinLocalsInto,       // the same, assigned to a local string, dropped
  kKindIncLocalJump,         // ++/-- on a local, dropped, then a jump
  kKindPushAssignLocalJump,  // push int, compound assignment to a local, dropped, then a jump
  kKindLoadLocalReturn,      // load local int, return
  kKindIntBinaryReturn,      // int operator, return
  kKindLoadPushOpCall,       // load local, push int, int operator, call: an argument and the call
  kKindCount,
};

struct TInsn {
  uint8_t kind;
  uint8_t plain;   // the handler of the first instruction alone
  uint16_t op;     // the opcode of the first instruction
  uint16_t flags;  // variable flags of the (first) variable operand
  int16_t slot;
  int16_t depth;   // values above the frame base before the instruction runs
  uint8_t oper;    // the int operator applied (TOperator); kOperLet for a plain assignment
  uint8_t sense;   // conditional jumps: 1 jumps on true; fused compares: the jump's truth mask
  int32_t pos;     // code offset of the opcode
  int32_t next;    // index of the instruction after this one alone
  int32_t after;   // index of the instruction after the whole span
  int32_t a;       // an int operand, a jump target index, a count or a string's offset
  int32_t b;       // a second one (a string length, a second slot, a fused jump target)
  uint32_t name;   // variable or function name code
  uint32_t stamp;  // a call: the call-target generation its remembered target (b) is valid for
  uint16_t room;   // the most values the function holds above its base, for one reserve
  uint16_t span;
};

// One object's code: the instructions of its verified functions, and for every code offset the
// instruction that starts there (-1: none, or in a function that did not pass).
struct TDecodedCode {
  const uint8_t* code = nullptr;
  int32_t size = 0;
  std::vector<int32_t> index;
  std::vector<TInsn> insns;
  int32_t IndexAt(const uint8_t* p) const {
    uintptr_t off = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(code);
    return off < static_cast<uintptr_t>(size) ? index[off] : -1;
  }
};

// Verifies every function of the code (entries at the given offsets) and decodes those that
// pass. A function is refused when an instruction does not decode inside the code, an opcode is
// unknown, a jump or case target is no instruction boundary of the function, the code runs off
// its end, the stack depth disagrees where paths meet or goes below what an instruction takes,
// a local slot lies outside the values the frame holds, or a count is negative.
std::unique_ptr<TDecodedCode> VerifyCode(const uint8_t* code, int32_t size,
                                         const std::vector<uint32_t>& entries);

// The decoded form of the object whose code starts at `code_begin`, verified on first use; none
// for code that belongs to no live object or while the verified path is off.
TDecodedCode* DecodedCodeFor(const uint8_t* code_begin);
// Drops every decoded form (the objects are being freed).
void ForgetDecodedCode();

// Test aid: off runs every function on the checked path.
void SetVerifiedPathForTesting(bool on);
bool VerifiedPathEnabled();

}  // namespace sorvin
