// Checked accessors and the shared arithmetic of the instruction handlers.
#include <climits>

#include "platform/text_encoding.h"
#include "vm/errors/script_error.h"
#include "vm/exec/exec.h"
#include "vm/objects/script_object.h"
#include "vm/ops/opcodes.h"

namespace sorvin {

int32_t g_vm_state_word = kVmRun;

// Negative: no bound, as in every run of the engine itself.
int64_t g_jumps_left = -1;

int32_t GetVmState() { return g_vm_state_word; }
void SetJumpAllowanceForTesting(int64_t jumps) { g_jumps_left = jumps; }
void SetVmState(int32_t state) { g_vm_state_word = state; }

void EnsureBounds(TCallFrame& f) {
  if (!f.code) return;
  // A position equal to code_end still counts as inside: the bounds stay, and the next operand
  // check reports the end.
  if (f.code_begin && f.code >= f.code_begin && f.code <= f.code_end) return;
  if (TScriptObject* o = FindObjectByAddress(f.code)) {
    f.code_begin = o->code;
    f.code_end = o->code + o->code_size;
  } else {
    // Outside every object: the first fetch reports it and the frame returns.
    f.code_begin = f.code_end = f.code;
  }
}

void Reload(TVm& r) {
  r.th = CurrentThread();
  if (!r.th) {
    // Only a running state is replaced, so a stop already requested survives. r.f and r.ip keep
    // their old values here and must not be used.
    if (g_vm_state_word == kVmRun) g_vm_state_word = kVmTurnOver;
    return;
  }
  r.f = &r.th->frame();
  EnsureBounds(*r.f);
  r.ip = r.f->code;
}

void RunOffEnd(TVm& r) {
  ReportScriptError("%s", Jp("コードの範囲外を実行しようとしました。関数から戻ります。"));
  ExecReturn(r);
}

bool ReadCodeString(TVm& r, std::string_view& text) {
  if (!HaveOperands(r, 2)) return false;
  int32_t n = Rd16(r.ip);
  r.ip += 2;
  if (n < 1) n = 0;
  if (r.f->code_end - r.ip < n) {
    ReportScriptError(Jp("文字列の長さ[%d]がコードの範囲を超えています。"), n);
    RunOffEnd(r);
    return false;
  }
  text = std::string_view(reinterpret_cast<const char*>(r.ip), static_cast<size_t>(n));
  // The step covers the stored length, not the shortened text: length 6 holding ab, NUL, cd, NUL
  // gives "ab" and moves ip by 6.
  r.ip += n;
  text = text.substr(0, text.find('\0'));  // the copy always ends at a terminator
  return true;
}

uint8_t* JumpTarget(TVm& r, const uint8_t* from, int32_t offset) {
  // Added as integers, since forming a pointer outside the code would be undefined; the signed
  // cast lets negative offsets jump back.
  uintptr_t t = reinterpret_cast<uintptr_t>(from) + static_cast<uintptr_t>(static_cast<intptr_t>(offset));
  if (t >= reinterpret_cast<uintptr_t>(r.f->code_begin) && t < reinterpret_cast<uintptr_t>(r.f->code_end)) {
    // Every loop of script code takes a jump, so counting them bounds a turn of any code.
    if (g_jumps_left >= 0) {
      // The jump that finds the allowance used up is still taken, but ends the turn: with an
      // allowance of 2, that is the third jump.
      if (g_jumps_left == 0 && g_vm_state_word == kVmRun) g_vm_state_word = kVmTurnOver;
      if (g_jumps_left > 0) --g_jumps_left;
    }
    return reinterpret_cast<uint8_t*>(t);
  }
  ReportScriptError(Jp("ジャンプ先[%+d]がコードの範囲外です。"), offset);
  return nullptr;
}

void NeedValues(TVm& r, int32_t k) {
  int32_t have = r.f->top - r.f->base;
  if (have >= k) return;
  ReportScriptError("%s", Jp("スタックに値がありません。"));
  // The zeros go above what is there, so a lone value becomes the left operand of a binary
  // operator. PushIntRaw checks no capacity; the missing count must fit kStackHeadroom.
  for (; have < k; ++have) PushIntRaw(r, 0);
}

int32_t IntArith(int oper, int32_t a, int32_t b) {
  // Unsigned arithmetic wraps where signed overflow would be undefined.
  uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
  switch (oper) {
    case kOperMul:
      return static_cast<int32_t>(ua * ub);
    case kOperDiv:
      // This wraps too: 300000 / 0 gives 3000000000, which reads as -1294967296.
      if (b == 0) return static_cast<int32_t>(ua * 10000u);
      // INT_MIN / -1 overflows and traps on x86; the unsigned negation gives INT_MIN instead.
      if (b == -1) return static_cast<int32_t>(0u - ua);
      return a / b;
    case kOperMod:
      return b == 0 || b == -1 ? 0 : a % b;
    case kOperAdd:
      return static_cast<int32_t>(ua + ub);
    case kOperSub:
      return static_cast<int32_t>(ua - ub);
    case kOperShr:
      // A count of 33 shifts by 1, and -1 shifts by 31.
      return a >> (b & 31);
    case kOperShl:
      return static_cast<int32_t>(ua << (b & 31));
    case kOperLe:
      return a <= b;
    case kOperLt:
      return a < b;
    case kOperGe:
      // True is -1 here but 1 in the other comparisons, which shows once the result is used as a
      // number.
      return a >= b ? -1 : 0;
    case kOperGt:
      return a > b;
    case kOperEq:
      return a == b;
    case kOperNe:
      return a != b;
    case kOperXor:
      return a ^ b;
    case kOperLogAnd:
      return a != 0 && b != 0;
    case kOperLogOr:
      return a != 0 || b != 0;
    case kOperAnd:
      return a & b;
    case kOperOr:
      return a | b;
    default:
      return 0;
  }
}

float FloatArith(int oper, float a, float b) {
  switch (oper) {
    case kOperMul:
      return a * b;
    case kOperDiv:
      // A zero divisor gives a large finite value for ordinary operands: 1 / 0 is about 100000.
      return a / (b == 0.0f ? 0.00001f : b);
    case kOperAdd:
      return a + b;
    case kOperSub:
      return a - b;
    default:
      return 0.0f;
  }
}

bool ReadVarRef(TVm& r, TVarRef& v, bool element) {
  if (!HaveOperands(r, kVarOperandSize)) return false;
  v.flags = static_cast<uint16_t>(Rd16(r.ip));
  v.name = RdU32(r.ip + 2);
  v.slot = r.ip + 6;
  // Stepping past the operand before checking it lets a bad one be reported and execution go on at
  // the next instruction; false is left for code that ended.
  r.ip += kVarOperandSize;
  v.scope = VarFlagScope(v.flags);
  v.type = VarFlagType(v.flags);
  // An element is an int, float or string, while a whole variable may also be an array.
  int32_t max_type = element ? kTypeString : kTypeStringArray;
  if (v.scope > kScopeLocal || v.type > max_type) {
    ReportScriptError(Jp("変数のタイプ[%d]またはスコープ[%d]が不正です。"), v.type, v.scope);
    if (v.scope > kScopeLocal) v.scope = -1;
    if (v.type > max_type) v.type = kTypeInt;
  }
  return true;
}

void ReportUnknownOpcode(TVm& r, int op) {
  // The frame must hold the current position before the report is made.
  Flush(r);
  ReportScriptError(Jp("コード[%04X]は定義されていません"), static_cast<unsigned>(op) & 0xFFFFu);
}

}  // namespace sorvin
