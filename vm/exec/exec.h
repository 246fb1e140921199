// Internal to the instruction handlers: the registers of a thread's turn and the checked
// accessors every handler uses. Bytecode comes from files, so every operand read, jump target,
// stack pop and type is checked here before it is used.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "vm/exec/interpreter.h"
#include "vm/exec/script_thread.h"
#include "vm/values/value.h"

namespace sorvin {

extern int32_t g_vm_state_word;

// The turn's registers. ip is authoritative for f while the loop runs; Flush writes it back
// before anything outside the handlers may look at the frame.
struct TVm {
  TScriptThread* th;
  TCallFrame* f;
  uint8_t* ip;
};

// Slots every instruction may push without a capacity check.
constexpr int32_t kStackHeadroom = 8;

inline int16_t Rd16(const uint8_t* p) {
  int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline int32_t Rd32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline uint32_t RdU32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

inline void Flush(TVm& r) { r.f->code = r.ip; }
// Whether a target lies beyond a code position; positions compare as unsigned addresses.
inline bool Ahead(const uint8_t* target, const uint8_t* pos) {
  return reinterpret_cast<uintptr_t>(target) > reinterpret_cast<uintptr_t>(pos);
}
// Looks the frame's code bounds up again when its position left them (a call, a restart).
void EnsureBounds(TCallFrame& f);
// Re-reads the registers after anything that may have changed thread, frame or position.
void Reload(TVm& r);

// Reports running off the code and returns from the frame; handlers return at once after it.
void RunOffEnd(TVm& r);
inline bool HaveOperands(TVm& r, int32_t n) {
  if (r.f->code_end - r.ip >= n) return true;
  RunOffEnd(r);
  return false;
}
// Reads a string operand (16-bit length, then the bytes) and steps past it; the text ends at its
// first NUL. False when it runs past the code: reported, and the frame has returned.
bool ReadCodeString(TVm& r, std::string_view& text);
// from + offset when it lies inside the frame's code, else reported and none. Counts the jump
// while a jump allowance is set (SetJumpAllowanceForTesting).
uint8_t* JumpTarget(TVm& r, const uint8_t* from, int32_t offset);
extern int64_t g_jumps_left;
inline bool JumpsCounted() { return g_jumps_left >= 0; }

inline TValue* Slots(TVm& r) { return r.th->stack.slots; }
inline int32_t& Top(TVm& r) { return r.f->top; }
inline TValue& TopSlot(TVm& r, int32_t k = 0) { return r.th->stack.slots[r.f->top - 1 - k]; }
// Ensures k values above the frame base; missing ones are reported and filled with int 0.
void NeedValues(TVm& r, int32_t k);
inline void PushRaw(TVm& r, const TValue& v) { r.th->stack.slots[r.f->top++] = v; }
inline void PushIntRaw(TVm& r, int32_t n) {
  TValue& s = r.th->stack.slots[r.f->top++];
  s.type = kTypeInt;
  s.scope = kScopeLocal;
  s.arr = nullptr;
  s.i = n;
}
inline void PushFloatRaw(TVm& r, float x) {
  TValue& s = r.th->stack.slots[r.f->top++];
  s.type = kTypeFloat;
  s.scope = kScopeLocal;
  s.arr = nullptr;
  s.bits = BitsFromFloat(x);
}
inline void PopRelease(TVm& r) { ReleaseValue(r.th->stack.slots[--r.f->top]); }

// Value views used by the typed families. Objects read as int 0 / 0.0 / "" where a number or
// a string is expected; nothing here changes ownership.
inline int32_t IntOf(const TValue& v) { return IsObjectType(v.type) ? 0 : v.i; }
inline float FloatOf(const TValue& v) {
  if (v.type == kTypeFloat) return FloatFromBits(v.bits);
  return v.type == kTypeInt ? static_cast<float>(v.i) : 0.0f;
}
inline std::string_view StrOf(const TValue& v) {
  return v.type == kTypeString && v.str ? v.str->view() : std::string_view();
}
// Gives the slot a plain int or float, releasing the object it held.
inline void SetInt(TValue& v, int32_t n) {
  if (IsObjectType(v.type)) ReleaseValue(v);
  v.type = kTypeInt;
  v.arr = nullptr;
  v.i = n;
}
inline void SetFloat(TValue& v, float x) {
  if (IsObjectType(v.type)) ReleaseValue(v);
  v.type = kTypeFloat;
  v.arr = nullptr;
  v.bits = BitsFromFloat(x);
}
// The x86 conversion: NaN and values out of range give INT_MIN.
inline int32_t TruncToInt(float x) {
  if (!(x > -2147483904.0f && x < 2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(x);
}

// Int semantics shared by operators, assignments and elements: 32-bit wrap, x/0 = x*10000,
// x%0 = 0, INT_MIN/-1 = INT_MIN with remainder 0, shift counts modulo 32.
int32_t IntArith(int oper, int32_t a, int32_t b);
float FloatArith(int oper, float a, float b);

// A load's increment mode applied to the cell, then its modifier to the pushed value.
int32_t ApplyIntLoad(int32_t& cell, uint16_t flags);
float ApplyFloatLoad(uint32_t& bits, uint16_t flags);

// Family handlers; each reads its own operands. `op` is the fetched opcode.
void ExecOperator(TVm& r, int op);
void ExecLoad(TVm& r);
void ExecAssign(TVm& r, int op);
void ExecLoadElem(TVm& r);
void ExecAssignElem(TVm& r, int op);
void ExecFlow(TVm& r, int op);
void ExecInterrupt(TVm& r, int op);
void ExecCall(TVm& r, int op);
void ExecReturn(TVm& r);
void ExecArgCheck(TVm& r);
void ExecLocals(TVm& r);
void ExecSyscall(TVm& r, int op);
// The built-in call after its operands (ip past them, argc checked against the frame).
void RunBuiltin(TVm& r, int op, uint32_t id, int32_t argc);
void ExecText(TVm& r, int op);
void ExecLine(TVm& r);
void ReportUnknownOpcode(TVm& r, int op);
// Every form by its family handler, whatever its operands.
void ExecGeneral(TVm& r, int op);
// Runs the turn over verified code from r's position. True when the turn is over; false hands
// the frame, synced at r.ip, to the checked loop.
bool RunVerified(TVm& r);

// The return's hand-over from a frame (base, values below end) to its caller, whose top is
// caller_top: the caller gets the frame's top value unless it drops it (keep false), and every
// other value the frame owned, its arguments included, is released. Gives the caller's new top.
// Plain integers in and out, so that the releases cannot be taken as changes of them.
inline int32_t HandBackResult(TValue* s, int32_t base, int32_t end, int32_t caller_top, bool keep) {
  int32_t last = keep && end > base ? end - 1 : end;  // the result's ownership moves, last stays
  for (int32_t k = caller_top; k < last; ++k) {
    if (IsObjectType(s[k].type)) ReleaseValue(s[k]);
  }
  if (!keep) return caller_top;
  // Field by field: the result was mostly just written in parts, and one wide load of it would
  // wait for those stores to drain.
  TValue& to = s[caller_top];
  if (last < end) {
    const TValue& from = s[last];
    to.name = from.name;
    to.type = from.type;
    to.scope = from.scope;
    to.arr = from.arr;
  } else {
    to = TValue();
  }
  return caller_top + 1;
}

// Variable operand {u16 flags, u32 name, s16 slot} with its bits checked.
struct TVarRef {
  uint16_t flags;
  uint32_t name;
  uint8_t* slot;  // the writable slot field inside the code
  int32_t scope;  // -1: invalid scope bits, treated as a missing variable
  int32_t type;
};
// Reads and checks the operand at ip (false: the code ended, already handled).
bool ReadVarRef(TVm& r, TVarRef& v, bool element);

}  // namespace sorvin
