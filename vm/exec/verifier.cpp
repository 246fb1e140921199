// The verifier: walks each function from its entry along every path, decodes each instruction
// once and follows the stack depth, and keeps the function only when all of it is provably well
// formed. A refused function simply has no decoded form: the checked path runs it as before.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "vm/exec/exec.h"
#include "vm/exec/exec_fast.h"
#include "vm/exec/exec_forms.h"
#include "vm/exec/verified_code.h"
#include "vm/ops/opcodes.h"

namespace sorvin {
namespace {

// Deeper functions are rare enough to run on the checked path.
constexpr int32_t kMaxVerifiedDepth = 4096;

// What Decode reports back to Run. Run refuses the instruction when the depth is below need, and
// applies net alike to the fall-through and to every target, so both edges leave with the same
// depth.
struct TDecodeStep {
  int32_t len = 0;   // operand bytes after the opcode
  int32_t need = 0;  // values the instruction takes from the frame
  int32_t net = 0;   // change of the depth
  bool falls = true;
  std::vector<int32_t> targets;  // code offsets it may jump to
};

// Copied bytewise because operands follow each other without padding and may sit at odd addresses.
uint16_t Op16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

bool TypesValid(const uint8_t* types, int32_t n) {
  for (int32_t k = 0; k < n; ++k) {
    if (types[k] > kTypeStringArray) return false;
  }
  return true;
}

// A variable operand whose local slot lies in the values below the top `spare` ones; arguments
// (negative slots) lie below the base and are bounded at run time.
bool VarOperandValid(uint16_t flags, int16_t slot, int32_t depth, int32_t spare, bool element) {
  int scope = VarFlagScope(flags), type = VarFlagType(flags);
  if (scope > kScopeLocal || type > (element ? kTypeString : kTypeStringArray)) return false;
  // With depth 5 and spare 1, slots up to 3 pass. Slot 4 is the value being assigned, so it cannot
  // also be the variable.
  return scope != kScopeLocal || slot < depth - spare;
}

// Walks one function and holds its result apart from the shared form. Use a fresh instance for
// each entry, and call MergeInto only after Run returned true. insns_ and targets_ stay parallel,
// and at_ maps a code offset to its position in both.
class FunctionWalk {
 public:
  FunctionWalk(const uint8_t* code, int32_t size)
      : code_(code), size_(size), cover_(static_cast<size_t>(size), 0) {}

  bool Run(int32_t entry) {
    // Pending paths as code offset and depth on arrival. The order of visits does not matter,
    // since every arrival at a decoded offset is checked against the depth recorded there.
    std::vector<std::pair<int32_t, int32_t>> work{{entry, 0}};
    while (!work.empty()) {
      auto [off, depth] = work.back();
      work.pop_back();
      if (off < 0 || off >= size_) return false;
      auto seen = at_.find(off);
      if (seen != at_.end()) {
        // Paths that meet must agree on the depth, because slot checks and the stored depth hold
        // for one value only. Stopping at a known offset also ends the walk of loops.
        if (insns_[static_cast<size_t>(seen->second)].depth != depth) return false;
        continue;
      }
      if (cover_[static_cast<size_t>(off)] != 0) return false;  // inside another instruction
      TDecodeStep step;
      TInsn in{};
      if (!Decode(off, depth, step, in)) return false;
      int32_t end = off + 2 + step.len;
      // Decode has kept end within size_. A byte already covered means this instruction's operands
      // would run into one decoded earlier, which the test at its start cannot see.
      for (int32_t k = off; k < end; ++k) {
        if (cover_[static_cast<size_t>(k)] != 0) return false;
        cover_[static_cast<size_t>(k)] = k == off ? 1 : 2;
      }
      int32_t after = depth + step.net;
      if (depth < step.need || after > kMaxVerifiedDepth) return false;
      // The highest depth before or after an instruction in this function; MergeInto turns it into
      // the room reserved.
      room_ = std::max({room_, depth, after});
      at_[off] = static_cast<int32_t>(insns_.size());
      in.pos = off;
      in.depth = static_cast<int16_t>(depth);
      in.next = step.falls ? end : -1;
      insns_.push_back(in);
      targets_.push_back(step.targets);
      if (step.falls) {
        if (end >= size_) return false;  // runs off the code
        work.emplace_back(end, after);
      }
      for (int32_t t : step.targets) work.emplace_back(t, after);
    }
    return true;
  }

  // Appends the function to the object's form unless one of its instructions already belongs
  // to another function; offsets become instruction indices.
  bool MergeInto(TDecodedCode& dc) {
    // Checked for all instructions before anything is appended, so a refusal leaves dc as it was.
    // An instruction can hold only one depth, name one successor and belong to one function.
    for (const TInsn& in : insns_) {
      if (dc.index[static_cast<size_t>(in.pos)] >= 0) return false;
    }
    int32_t first = static_cast<int32_t>(dc.insns.size());
    // at_ has every offset looked up here, because Run queued each successor and target and
    // succeeded only after visiting them all.
    auto global = [&](int32_t off) { return first + at_.at(off); };
    for (size_t k = 0; k < insns_.size(); ++k) {
      TInsn in = insns_[k];
      in.room = static_cast<uint16_t>(room_ + 2);  // and a call's count
      if (in.next >= 0) in.next = global(in.next);
      in.after = in.next;
      // Only the plain and conditional jumps carry a target index. Switch, case and table
      // instructions stay kKindChecked, so their targets are walked but not stored.
      if (!targets_[k].empty() && IsJumpKind(in.plain)) in.a = global(targets_[k][0]);
      dc.index[static_cast<size_t>(in.pos)] = first + static_cast<int32_t>(k);
      dc.insns.push_back(in);
    }
    return true;
  }

 private:
  static bool IsJumpKind(uint8_t kind) {
    return kind == kKindJmp || kind == kKindJmpFalse || kind == kKindJmpTrue;
  }

  // The distance counts from the end of the four-byte operand: an operand at 102 holding 10 leads
  // to 116. Run checks the range of the result when it takes the path up.
  int32_t Jump(int32_t off, int32_t operand_at) const {
    int32_t rel;
    std::memcpy(&rel, code_ + operand_at, 4);
    return static_cast<int32_t>(static_cast<int64_t>(operand_at) + 4 + rel);
  }

  // Fills st and in for the instruction at off, or returns false to refuse the whole function. The
  // plain kind stays kKindChecked unless a branch below recognises a form with its own handler.
  bool Decode(int32_t off, int32_t depth, TDecodeStep& st, TInsn& in) {
    if (size_ - off < 2) return false;
    const int op = Op16(code_ + off);
    const uint8_t* p = code_ + off + 2;
    const int32_t left = size_ - off - 2;
    in.op = static_cast<uint16_t>(op);
    in.kind = in.plain = kKindChecked;
    auto fits = [&](int32_t n) {
      st.len = n;
      return n >= 0 && n <= left;
    };
    // The low three bits are the operand type and the rest is the operator, so base + 17 is
    // operator 2 on type 1. Two operands become one result; a unary operator replaces its operand
    // in place.
    if (op >= kOpOperatorBase && op < kOpAssignBase) {
      int oper = (op - kOpOperatorBase) >> 3;
      bool unary = oper >= kOperNot;
      st.need = unary ? 1 : 2;
      st.net = unary ? 0 : -1;
      if (!unary && (op & 7) == kTypeInt) {
        in.plain = kKindIntBinary;
        in.oper = static_cast<uint8_t>(oper);
      }
      return fits(0);
    }
    // The kept form leaves the assigned value on the stack, the discard form drops it. Only
    // discard forms are classified, as the fast assignment handlers leave no result.
    if (op >= kOpAssignBase && op < kOpAssignElemBase) {
      if (!fits(kVarOperandSize)) return false;
      bool kept = op < kOpAssignDiscardBase;
      int index = op - (kept ? kOpAssignBase : kOpAssignDiscardBase);
      int oper = index >> 3, type = index & 7;
      ReadVar(p, in);
      st.need = 1;
      st.net = kept ? 0 : -1;
      if (!VarOperandValid(in.flags, in.slot, depth, 1, false)) return false;
      if (!kept && oper <= kAsgOr) ClassifyAssign(in, oper, type);
      return true;
    }
    if (op >= kOpAssignElemBase && op < kOpAssignElemDiscardBase + 0x58) {
      if (!fits(kVarOperandSize)) return false;
      ReadVar(p, in);
      int nidx = VarFlagIndexCount(in.flags);
      if (nidx < 1 || nidx > 3) return false;
      // The indices and the value are all taken. With two indices the need is 3; the kept form
      // nets -2 because the value remains, the discard form -3.
      st.need = nidx + 1;
      bool kept = op < kOpAssignElemDiscardBase;
      st.net = kept ? -nidx : -nidx - 1;
      int index = op - (kept ? kOpAssignElemBase : kOpAssignElemDiscardBase);
      int oper = index >> 3;
      if (!kept && in.flags == kLocalIntElement1 && (index & 7) == kTypeInt && oper > kAsgLet &&
          oper <= kAsgOr) {
        in.plain = kKindElemAssignLocalInt;
        in.oper = static_cast<uint8_t>(kArithOfAssign[oper]);
      }
      return VarOperandValid(in.flags, in.slot, depth, nidx + 1, true);
    }
    switch (op) {
      case OP_PUSH_INT:
      case OP_PUSH_FLOAT:
        st.net = 1;
        if (!fits(4)) return false;
        if (op == OP_PUSH_INT) {
          in.plain = kKindPushInt;
          std::memcpy(&in.a, p, 4);
        }
        return true;
      case OP_PUSH_STR:
      case OP_TEXT:
      case OP_CTRL: {
        if (left < 2) return false;
        // A length below 1 counts as empty. For a pushed string, a is the offset of the text after
        // opcode and length, and b stops at the first NUL, while len still covers all n bytes so
        // the next opcode is found.
        int32_t n = Rd16(p);
        if (n < 1) n = 0;
        if (!fits(2 + n)) return false;
        if (op == OP_PUSH_STR) {
          st.net = 1;
          in.plain = kKindPushStr;
          in.a = off + 4;
          const void* nul = std::memchr(p + 2, '\0', static_cast<size_t>(n));
          in.b = nul ? static_cast<int32_t>(static_cast<const uint8_t*>(nul) - (p + 2)) : n;
        }
        return true;
      }
      case OP_LOAD:
      case OP_LOAD_ELEM: {
        if (!fits(kVarOperandSize)) return false;
        ReadVar(p, in);
        bool element = op == OP_LOAD_ELEM;
        int nidx = element ? VarFlagIndexCount(in.flags) : 0;
        if (element && (nidx < 1 || nidx > 3)) return false;
        // Indices are replaced by the element: a plain load nets +1, one index 0, two indices -1.
        st.need = nidx;
        st.net = 1 - nidx;
        if (!VarOperandValid(in.flags, in.slot, depth, nidx, element)) return false;
        if (!element) ClassifyLoad(in);
        return true;
      }
      case OP_CALL:
      case OP_CALL_DISCARD:
      case OP_SYSCALL:
      case OP_SYSCALL_DISCARD: {
        bool call = op == OP_CALL || op == OP_CALL_DISCARD;
        if (!fits(call ? 10 : 6)) return false;
        // The argument count follows eight bytes in a call and four in a syscall. Three arguments
        // net -2 when a result is kept and -3 when it is discarded.
        int32_t argc = Rd16(p + (call ? 8 : 4));
        if (argc < 0) return false;
        st.need = argc;
        st.net = -argc + (op == OP_CALL || op == OP_SYSCALL ? 1 : 0);
        in.plain = call ? kKindCall : kKindSyscall;
        in.name = RdU32(p);
        in.a = argc;
        in.b = -1;  // a call's target instruction, once known
        return true;
      }
      case OP_LOCALS:
      case OP_ARGCHECK: {
        if (left < 2) return false;
        int32_t n = Rd16(p);
        if (n < 0 || !fits(2 + n) || !TypesValid(p + 2, n)) return false;
        in.a = n;
        in.plain = op == OP_LOCALS ? kKindLocals : kKindArgCheck;
        // Declared locals become values on the frame, so the depth grows by n and later slot
        // checks admit them. An argument check leaves the depth alone.
        if (op == OP_LOCALS) st.net = n;
        return true;
      }
      case OP_RETURN:
        st.falls = false;
        in.plain = kKindReturn;
        return fits(0);
      case OP_JMP:
      case OP_JMP_TRUE:
      case OP_JMP_FALSE:
      case OP_SWITCH:
      case OP_CASE:
      case OP_CASE_GT:
      case OP_CASE_LT:
      case OP_CASE_LE:
      case OP_CASE_GE:
        if (!fits(4)) return false;
        st.targets.push_back(Jump(off, off + 2));
        st.falls = op != OP_JMP && op != OP_SWITCH;
        // Conditional jumps and the switch consume the tested value. Case instructions keep it on
        // both edges, so the next case can test it again.
        st.need = op == OP_JMP ? 0 : 1;
        st.net = op == OP_JMP_TRUE || op == OP_JMP_FALSE || op == OP_SWITCH ? -1 : 0;
        if (op == OP_JMP) in.plain = kKindJmp;
        if (op == OP_JMP_TRUE || op == OP_JMP_FALSE) {
          in.plain = op == OP_JMP_TRUE ? kKindJmpTrue : kKindJmpFalse;
          in.sense = op == OP_JMP_TRUE;
        }
        return true;
      case OP_JMP_TABLE: {
        if (left < 2) return false;
        int32_t n = Rd16(p);
        st.need = 1;
        st.net = -1;
        // An empty table only drops its value and falls through; otherwise every way on leads
        // through one of the n targets.
        if (n <= 0) return fits(2);
        if (!fits(2 + 4 * n)) return false;
        for (int32_t k = 0; k < n; ++k) st.targets.push_back(Jump(off, off + 4 + 4 * k));
        st.falls = false;
        return true;
      }
      case OP_POP:
        st.need = 1;
        st.net = -1;
        in.plain = kKindPop;
        return fits(0);
      case OP_TO_INT:
      case OP_TO_FLOAT:
        st.need = 1;
        return fits(0);
      case OP_LINE:
        return fits(2);
      case OP_ON_DECIDE:
      case OP_ON_AUX:
      case OP_ON_CANCEL:
      case OP_ON_ANY:
      case OP_SET_BREAK:
      case OP_ON_RETURN:
        return fits(4);
      case OP_MESSAGE:
      case OP_ON_CLEAR:
      case OP_BREAK:
        return fits(0);
      default:
        return false;
    }
  }

  static void ReadVar(const uint8_t* p, TInsn& in) {
    in.flags = Op16(p);
    in.name = RdU32(p + 2);
    in.slot = Rd16(p + 6);
  }

  static bool GlobalScope(uint16_t flags) {
    int scope = VarFlagScope(flags);
    return scope == kScopeGlobal || scope == kScopeEternal;
  }

  static void ClassifyLoad(TInsn& in) {
    bool plain_flags = VarFlagIndexCount(in.flags) == 0;
    if (!plain_flags) return;
    int type = VarFlagType(in.flags), scope = VarFlagScope(in.flags);
    // A local int qualifies even with ++/-- flags, which the fusing step later looks for; a local
    // string must match its flags exactly.
    if (scope == kScopeLocal && (type == kTypeInt || in.flags == kPlainLocalString))
      in.plain = kKindLoadLocal;
    if (GlobalScope(in.flags) && type == kTypeInt) in.plain = kKindLoadGlobal;
  }

  static void ClassifyAssign(TInsn& in, int oper, int type) {
    int scope = VarFlagScope(in.flags);
    in.oper = oper == kAsgLet ? kOperLet : static_cast<uint8_t>(kArithOfAssign[oper]);
    // An operator whose type differs from the variable's stays on the checked path.
    if (VarFlagIndexCount(in.flags) != 0 || VarFlagType(in.flags) != type) return;
    if (type == kTypeInt && scope == kScopeLocal)
      in.plain = oper == kAsgLet ? kKindLetLocalInt : kKindAssignLocalInt;
    if (type == kTypeInt && GlobalScope(in.flags)) in.plain = kKindAssignGlobalInt;
    if (type == kTypeString && oper == kAsgLet && in.flags == kPlainLocalString) in.plain = kKindLetLocalStr;
  }

  const uint8_t* code_;
  int32_t size_;
  std::vector<uint8_t> cover_;  // 1: an instruction starts here, 2: inside one
  std::unordered_map<int32_t, int32_t> at_;
  std::vector<TInsn> insns_;
  std::vector<std::vector<int32_t>> targets_;
  int32_t room_ = 0;
};

}  // namespace

void FuseSuperinstructions(TDecodedCode& dc);

// Entries are taken in ascending order without duplicates, so functions that share code are
// settled in favour of the lower entry. A form is returned even when no function passes; its index
// then holds only -1.
std::unique_ptr<TDecodedCode> VerifyCode(const uint8_t* code, int32_t size,
                                         const std::vector<uint32_t>& entries) {
  auto dc = std::make_unique<TDecodedCode>();
  dc->code = code;
  dc->size = size;
  dc->index.assign(static_cast<size_t>(size), -1);
  std::vector<uint32_t> sorted = entries;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  for (uint32_t entry : sorted) {
    // An earlier function may already have decoded this entry by jumping to it.
    if (entry >= static_cast<uint32_t>(size) || dc->index[entry] >= 0) continue;
    FunctionWalk walk(code, size);
    if (walk.Run(static_cast<int32_t>(entry))) walk.MergeInto(*dc);
  }
  // Must come before fusing, which recognises an instruction not yet fused by kind being equal to
  // plain.
  for (TInsn& in : dc->insns) {
    in.kind = in.plain;
    in.span = 1;
  }
  FuseSuperinstructions(*dc);
  return dc;
}

}  // namespace sorvin
