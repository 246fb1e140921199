// The run loop over verified code. Operand bounds, jump targets, local slots and the values an
// instruction takes were proven when the function was verified, and the frame's stack room is
// reserved once on entry, so the handlers here test only the value types they depend on. Any
// other case runs the instruction's checked family handler at its own code position; the loop
// then goes on where that left the frame, or hands the turn to the checked loop when the
// position or the stack depth is not one the verifier knows.
#include <cstring>
#include <unordered_map>

#include "host/input_state.h"
#include "platform/sjis.h"
#include "vm/exec/call_targets.h"
#include "vm/exec/exec.h"
#include "vm/exec/exec_fast.h"
#include "vm/exec/verified_code.h"
#include "vm/objects/script_object.h"
#include "vm/ops/opcodes.h"
#include "vm/values/value_stack.h"
#include "vm/values/var_table.h"

namespace sorvin {
namespace {

bool g_enabled = true;
std::unordered_map<const uint8_t*, std::unique_ptr<TDecodedCode>> g_decoded;
TDecodedCode* g_last = nullptr;

inline int32_t Arith(int oper, int32_t x, int32_t y) {
  uint32_t a = static_cast<uint32_t>(x), b = static_cast<uint32_t>(y);
  switch (oper) {
    case kOperAdd:
      return static_cast<int32_t>(a + b);
    case kOperSub:
      return static_cast<int32_t>(a - b);
    case kOperMul:
      return static_cast<int32_t>(a * b);
    case kOperLt:
      return x < y;
    case kOperLe:
      return x <= y;
    case kOperGt:
      return x > y;
    case kOperEq:
      return x == y;
    case kOperNe:
      return x != y;
    case kOperMod:
      return y == 0 || y == -1 ? 0 : x % y;
    default:
      return IntArith(oper, x, y);
  }
}

inline TVarTable& TableOfScope(uint16_t flags) {
  return VarFlagScope(flags) == kScopeGlobal ? GlobalVariables() : EternalVariables();
}

// The eternal or global int variable the operand's slot hint names, or none.
inline TValue* HintedInt(const uint8_t* operand, uint16_t flags, uint32_t name) {
  TVarTable& t = TableOfScope(flags);
  int32_t h = Rd16(operand + 6);
  if (h < 0 || h >= t.count || t.items[h].name != name || t.items[h].type != kTypeInt) return nullptr;
  return &t.items[h];
}

// Whether a fused compare jumps: bit 0, 1 or 2 of the mask answers x < y, x == y, x > y.
inline bool JumpOnCompare(uint8_t mask, int32_t x, int32_t y) {
  int order = (x >= y) + (x > y);
  return (mask >> order) & 1;
}

inline std::string_view ViewOf(const TValue& v) { return v.str ? v.str->view() : std::string_view(); }

}  // namespace

void SetVerifiedPathForTesting(bool on) { g_enabled = on; }
bool VerifiedPathEnabled() { return g_enabled; }

TDecodedCode* DecodedCodeFor(const uint8_t* code_begin) {
  if (!g_enabled || !code_begin) return nullptr;
  if (g_last && g_last->code == code_begin) return g_last;
  auto it = g_decoded.find(code_begin);
  if (it == g_decoded.end()) {
    TScriptObject* o = FindObjectByAddress(code_begin);
    if (!o || o->code != code_begin) return nullptr;
    std::vector<uint32_t> entries;
    for (int32_t k = 0; k < o->function_count; ++k) entries.push_back(o->functions[k].offset);
    if (o->entry >= 0) entries.push_back(static_cast<uint32_t>(o->entry));
    it = g_decoded.emplace(code_begin, VerifyCode(o->code, o->code_size, entries)).first;
  }
  g_last = it->second.get();
  return g_last;
}

void ForgetDecodedCode() {
  g_decoded.clear();
  g_last = nullptr;
}

#define SORVIN_V_SYNC_HELPERS() \
  do {                          \
    if (helpers_stale) {        \
      SyncExecContext();        \
      helpers_stale = false;    \
    }                           \
  } while (0)
// Hands the frame to the checked loop at position p.
#define SORVIN_V_EXIT(p)     \
  do {                       \
    r.ip = (p);              \
    r.f = fr;                \
    fr->top = top;           \
    SORVIN_V_SYNC_HELPERS(); \
    return false;            \
  } while (0)
#define SORVIN_V_GO(k)       \
  do {                       \
    pc = &I[(k)];            \
    goto* kLabels[pc->kind]; \
  } while (0)
// Enters instruction k after a transfer the verifier did not follow (call, return, a checked
// handler): its depth must be the one verified, and the function's room is reserved.
#define SORVIN_V_ENTER(k, p)                                   \
  do {                                                         \
    int32_t k_ = (k);                                          \
    if (k_ < 0 || top - base != I[k_].depth) SORVIN_V_EXIT(p); \
    SORVIN_V_ROOM_GO(k_);                                      \
  } while (0)
// Enters instruction k at the depth it was verified for (a function's first instructions).
#define SORVIN_V_ROOM_GO(k)                          \
  do {                                               \
    if (base + I[k].room + kStackHeadroom >= cap) {  \
      r.f = fr;                                      \
      fr->top = top;                                 \
      SORVIN_V_SYNC_HELPERS();                       \
      ReserveStackSlots(I[k].room + kStackHeadroom); \
      s = th->stack.slots;                           \
      cap = th->stack.capacity;                      \
    }                                                \
    SORVIN_V_GO(k);                                  \
  } while (0)
// A taken jump to instruction k; counted while a jump allowance is set, as on the checked path.
#define SORVIN_V_JUMP(k)               \
  do {                                 \
    int32_t t_ = (k);                  \
    if (JumpsCounted()) {              \
      uint8_t* to_ = code + I[t_].pos; \
      r.f = fr;                        \
      fr->top = top;                   \
      SORVIN_V_SYNC_HELPERS();         \
      JumpTarget(r, to_, 0);           \
      if (g_vm_state_word != kVmRun) { \
        r.ip = to_;                    \
        return true;                   \
      }                                \
    }                                  \
    SORVIN_V_GO(t_);                   \
  } while (0)
// Back into a caller whose position lies in its cached bounds. Each returning handler has its
// own copy, so that the jump to the caller's next instruction is predicted per kind of return.
#define SORVIN_V_RETURN()                                                                            \
  do {                                                                                               \
    TCallFrame& f_ = *fr;                                                                            \
    if (f_.return_target || th->depth == 0) goto checked;                                            \
    TCallFrame& caller_ = th->frames[th->depth - 1];                                                 \
    uint8_t* back_ = caller_.code;                                                                   \
    if (!caller_.code_begin || back_ < caller_.code_begin || back_ > caller_.code_end) goto checked; \
    UnlockCapsLock(th->depth);                                                                       \
    f_.top = top;                                                                                    \
    top = HandBackResult(s, base, top, caller_.top, caller_.discard == 0);                           \
    caller_.top = top;                                                                               \
    const int32_t from_ = th->depth--;                                                               \
    fr = &caller_;                                                                                   \
    base = caller_.base;                                                                             \
    helpers_stale = true;                                                                            \
    if (from_ > known_depth) SORVIN_V_GO(back_at[from_]); /* depth and room as verified */           \
    goto returned_elsewhere;                                                                         \
  } while (0)
// A local slot: below the top by verification; an argument slot must still lie above slot 0.
#define SORVIN_V_LOCAL(slot_, fail) \
  s[base + (slot_)];                \
  if (base + (slot_) < 1) goto fail

bool RunVerified(TVm& r) {
  static void* const kLabels[] = {
      &&checked,
      &&push_int,
      &&push_str,
      &&load_local,
      &&load_global,
      &&let_local_int,
      &&let_local_str,
      &&assign_local_int,
      &&assign_global_int,
      &&int_binary,
      &&jmp,
      &&jmp_cond,
      &&jmp_cond,
      &&pop,
      &&call,
      &&ret,
      &&argcheck,
      &&locals,
      &&elem_assign_local_int,
      &&syscall,
      &&compare_jump,
      &&compare_jump_ll,
      &&load_push_op,
      &&push_assign_local,
      &&load_assign_local,
      &&inc_local_pop,
      &&inc_global_pop,
      &&push_assign_global,
      &&str_eq_jump,
      &&load_load_add_str,
      &&join_locals_into,
      &&inc_local_jump,
      &&push_assign_local_jump,
      &&load_local_return,
      &&int_binary_return,
      &&load_push_op_call,
  };

  static_assert(sizeof kLabels / sizeof kLabels[0] == kKindCount);
  if (g_vm_state_word != kVmRun || !r.th) return true;
  TDecodedCode* dc = DecodedCodeFor(r.f->code_begin);
  if (!dc) return false;
  uint8_t* code = const_cast<uint8_t*>(dc->code);  // call caches and slot hints live in it
  TInsn* I = dc->insns.data();
  TInsn* pc = nullptr;
  // The turn's registers; r.f is written back from fr before anything outside the loop runs.
  TScriptThread* th = r.th;
  TCallFrame* fr = r.f;
  TValue* s = th->stack.slots;
  int32_t cap = th->stack.capacity;
  int32_t top = fr->top, base = fr->base;
  bool helpers_stale = false;
  // Where each frame this loop called returns to: back_at[d] is the caller's next instruction for
  // the frame at depth d, valid above known_depth (frames pushed since the last checked handler,
  // which may have changed any frame).
  int32_t back_at[kMaxCallFrames];
  int32_t known_depth = th->depth;
  // Frames above known_depth up to clean_top were set up in full by this loop's calls and have
  // run nothing but this loop's handlers since: their interrupt targets, regions, read mark and
  // wait are still clear, so a new call there only sets what a call changes.
  int32_t clean_top = known_depth;
  SORVIN_V_ENTER(dc->IndexAt(r.ip), r.ip);

plain:  // a superinstruction whose values are not of its shape: its first instruction alone
  goto* kLabels[pc->plain];

checked:
  r.ip = code + pc->pos + 2;
  r.f = fr;
  fr->top = top;
  SORVIN_V_SYNC_HELPERS();
  if (top >= cap - kStackHeadroom) ReserveStackSlots(kStackHeadroom);
  ExecGeneral(r, pc->op);
after_checked:
  if (g_vm_state_word != kVmRun || !r.th) return true;
  th = r.th;
  clean_top = known_depth = th->depth;
  fr = r.f;
  s = th->stack.slots;
  cap = th->stack.capacity;
  top = fr->top;
  base = fr->base;
  if (fr->code_begin != code) {
    dc = DecodedCodeFor(fr->code_begin);
    if (!dc) return false;
    code = const_cast<uint8_t*>(dc->code);
    I = dc->insns.data();
  }
  SORVIN_V_ENTER(dc->IndexAt(r.ip), r.ip);

push_int:
  WriteIntTemp(s[top++], pc->a);
  SORVIN_V_GO(pc->next);

push_str:
  WriteStringTemp(s[top++], NewRefString(std::string_view(reinterpret_cast<const char*>(code) + pc->a,
                                                          static_cast<size_t>(pc->b))));
  SORVIN_V_GO(pc->next);

load_local : {
  TValue& v = SORVIN_V_LOCAL(pc->slot, checked);
  if (pc->flags == kPlainLocalString) {
    if (v.type != kTypeString || !v.str) goto checked;
    ++v.str->refcount;
    s[top] = v;
    s[top].name = 0;
    s[top].scope = kScopeLocal;
    ++top;
  } else {
    if (v.type != kTypeInt) goto checked;
    WriteIntTemp(s[top++], pc->flags == kPlainLocalInt ? v.i : ApplyIntLoad(v.i, pc->flags));
  }
  SORVIN_V_GO(pc->next);
}

load_global : {
  TValue* v = HintedInt(code + pc->pos + 2, pc->flags, pc->name);
  if (!v) goto checked;
  WriteIntTemp(s[top++], ApplyIntLoad(v->i, pc->flags));
  SORVIN_V_GO(pc->next);
}

let_local_int : {
  TValue& v = SORVIN_V_LOCAL(pc->slot, checked);
  if (s[top - 1].type != kTypeInt || IsObjectType(v.type)) goto checked;
  WriteLocalInt(v, pc->name, s[top - 1].i);
  --top;
  SORVIN_V_GO(pc->next);
}

let_local_str : {
  TValue& v = SORVIN_V_LOCAL(pc->slot, checked);
  if (s[top - 1].type != kTypeString) goto checked;
  TValue moved = s[top - 1];
  moved.name = pc->name;
  moved.scope = kScopeLocal;
  if (IsObjectType(v.type)) ReleaseValue(v);
  v = moved;
  --top;
  SORVIN_V_GO(pc->next);
}

assign_local_int : {
  TValue& v = SORVIN_V_LOCAL(pc->slot, checked);
  if ((s[top - 1].type | v.type) != kTypeInt) goto checked;
  StoreIntPayload(v, Arith(pc->oper, v.i, s[top - 1].i));
  --top;
  SORVIN_V_GO(pc->next);
}

assign_global_int : {
  TValue* v = HintedInt(code + pc->pos + 2, pc->flags, pc->name);
  if (!v || s[top - 1].type != kTypeInt) goto checked;
  int32_t y = s[top - 1].i;
  if (pc->oper == kOperLet) v->scope = static_cast<int16_t>(VarFlagScope(pc->flags));
  StoreIntPayload(*v, pc->oper == kOperLet ? y : Arith(pc->oper, v->i, y));
  --top;
  SORVIN_V_GO(pc->next);
}

int_binary:
  if ((s[top - 1].type | s[top - 2].type) != kTypeInt) goto checked;
  WriteIntPayload(s[top - 2], Arith(pc->oper, s[top - 2].i, s[top - 1].i));
  --top;
  SORVIN_V_GO(pc->next);

jmp:
  SORVIN_V_JUMP(pc->a);

jmp_cond:
  if (s[top - 1].type != kTypeInt) goto checked;
  if ((s[--top].i != 0) == (pc->sense != 0)) SORVIN_V_JUMP(pc->a);
  SORVIN_V_GO(pc->next);

pop:
  --top;
  if (IsObjectType(s[top].type)) ReleaseValue(s[top]);
  SORVIN_V_GO(pc->next);

call : {  // a script function of this code whose address the call site's cache holds
  int32_t k = pc->b;
  if (k < 0 || pc->stamp != g_call_target_generation) {
    uint8_t* cached = CachedCallTarget(code + pc->pos + 6, pc->name);
    k = cached ? dc->IndexAt(cached) : -1;
    if (k >= 0 && I[k].depth != 0) k = -1;  // not a function's first instruction
    pc->b = k;
    pc->stamp = g_call_target_generation;
  }
  if (k < 0 || th->depth + 1 >= kMaxCallFrames) goto checked;
  uint8_t* target = code + I[k].pos;
  int32_t argc = pc->a;
  TCallFrame& caller = *fr;
  caller.discard = pc->op == OP_CALL_DISCARD;
  caller.code = code + pc->pos + 12;
  WriteIntTemp(s[top++], argc);
  caller.top = top;
  TCallFrame& callee = th->frames[++th->depth];
  back_at[th->depth] = pc->next;
  if (th->depth <= clean_top) {
    callee.base = callee.top = top;
    callee.discard = 0;
    callee.line = caller.line;
    callee.code_begin = caller.code_begin;
    callee.code_end = caller.code_end;
  } else {
    InitFrameAt(callee, caller, top);
    clean_top = th->depth;
  }
  caller.top = top - argc - 1;
  callee.code = target;
  fr = &callee;
  base = top;
  helpers_stale = true;
  const TInsn& entry = I[k];
  if (entry.plain == kKindArgCheck && entry.a <= argc) {
    // The callee's parameter check, made here: its types against the arguments just passed.
    const uint8_t* types = code + entry.pos + 4;
    int32_t i = 1;
    while (i <= entry.a && s[base - 1 - i].type == types[i - 1]) ++i;
    if (i > entry.a) SORVIN_V_ROOM_GO(entry.next);
  }
  SORVIN_V_ROOM_GO(k);
}

ret:
  SORVIN_V_RETURN();

returned_elsewhere : {  // into a frame this loop did not call: its position is looked up
  clean_top = known_depth = th->depth;
  uint8_t* back = fr->code;
  if (fr->code_begin != code) {
    dc = DecodedCodeFor(fr->code_begin);
    if (!dc) SORVIN_V_EXIT(back);
    code = const_cast<uint8_t*>(dc->code);
    I = dc->insns.data();
  }
  SORVIN_V_ENTER(dc->IndexAt(back), back);
}

argcheck : {
  int32_t n = pc->a;
  int32_t c = base - 1 >= 1 && s[base - 1].type == kTypeInt ? s[base - 1].i : 0;
  if (c < 0 || c > base - 2) c = 0;
  if (n > c) goto checked;
  const uint8_t* types = code + pc->pos + 4;
  for (int32_t i = 1; i <= n; ++i) {
    if (s[base - 1 - i].type != types[i - 1]) goto checked;
  }
  SORVIN_V_GO(pc->next);
}

locals : {
  const uint8_t* types = code + pc->pos + 4;
  for (int32_t k = 0; k < pc->a; ++k) {
    TValue v;
    v.type = types[k];
    InitValueObject(v);
    s[top++] = v;
  }
  SORVIN_V_GO(pc->next);
}

elem_assign_local_int : {  // one index, wrapped into the first dimension
  TValue& v = SORVIN_V_LOCAL(pc->slot, checked);
  if ((s[top - 1].type | s[top - 2].type) != kTypeInt || v.type != kTypeIntArray || !v.arr) goto checked;
  TRefArray* a = v.arr;
  if (a->dim1 <= 0 || a->dim2 <= 0 || a->dim3 <= 0) goto checked;
  int32_t k = s[top - 1].i;
  if (static_cast<uint32_t>(k) >= static_cast<uint32_t>(a->dim1)) {
    k %= a->dim1;
    if (k < 0) k += a->dim1;
  }
  TArrayCell& cell = a->cells()[k];
  cell.i = Arith(pc->oper, cell.i, s[top - 2].i);
  top -= 2;
  SORVIN_V_GO(pc->next);
}

syscall:  // the operands were proven: straight to the built-in
  r.ip = code + pc->pos + kSyscallLength;
  r.f = fr;
  fr->top = top;
  SORVIN_V_SYNC_HELPERS();
  RunBuiltin(r, pc->op, pc->name, pc->a);
  // Mostly the built-in returned at once into the same frame, leaving the depth the verifier
  // expects after it: the next instruction then needs no look-up.
  if (g_vm_state_word == kVmRun && r.th == th && r.f == fr && r.ip == code + pc->pos + kSyscallLength &&
      th->stack.slots == s && fr->top - base == I[pc->next].depth) {
    top = fr->top;
    clean_top = known_depth = th->depth;
    SORVIN_V_GO(pc->next);
  }
  goto after_checked;

compare_jump : {
  TValue& v = SORVIN_V_LOCAL(pc->slot, plain);
  if (v.type != kTypeInt) goto plain;
  if (JumpOnCompare(pc->sense, v.i, pc->a)) SORVIN_V_JUMP(pc->b);
  SORVIN_V_GO(pc->after);
}

compare_jump_ll : {
  TValue& v = SORVIN_V_LOCAL(pc->slot, plain);
  TValue& w = SORVIN_V_LOCAL(pc->a, plain);
  if ((v.type | w.type) != kTypeInt) goto plain;
  if (JumpOnCompare(pc->sense, v.i, w.i)) SORVIN_V_JUMP(pc->b);
  SORVIN_V_GO(pc->after);
}

load_push_op : {
  TValue& v = SORVIN_V_LOCAL(pc->slot, plain);
  if (v.type != kTypeInt) goto plain;
  WriteIntTemp(s[top++], Arith(pc->oper, v.i, pc->a));
  SORVIN_V_GO(pc->after);
}

push_assign_local:
push_assign_local_jump : {
  TValue& v = SORVIN_V_LOCAL(pc->slot, plain);
  if (pc->oper == kOperLet) {
    if (IsObjectType(v.type)) goto plain;
    WriteLocalInt(v, pc->name, pc->a);
  } else {
    if (v.type != kTypeInt) goto plain;
    StoreIntPayload(v, Arith(pc->oper, v.i, pc->a));
  }
  if (pc->kind == kKindPushAssignLocalJump) SORVIN_V_JUMP(pc->b);
  SORVIN_V_GO(pc->after);
}

load_assign_local : {
  TValue& src = SORVIN_V_LOCAL(pc->slot, plain);
  TValue& dst = SORVIN_V_LOCAL(pc->a, plain);
  if ((src.type | dst.type) != kTypeInt) goto plain;
  StoreIntPayload(dst, Arith(pc->oper, dst.i, src.i));
  SORVIN_V_GO(pc->after);
}

inc_local_pop:
inc_local_jump : {
  TValue& v = SORVIN_V_LOCAL(pc->slot, plain);
  if (v.type != kTypeInt) goto plain;
  v.i = static_cast<int32_t>(static_cast<uint32_t>(v.i) + static_cast<uint32_t>(pc->a));
  if (pc->kind == kKindIncLocalJump) SORVIN_V_JUMP(pc->b);
  SORVIN_V_GO(pc->after);
}

inc_global_pop : {
  TValue* v = HintedInt(code + pc->pos + 2, pc->flags, pc->name);
  if (!v) goto plain;
  v->i = static_cast<int32_t>(static_cast<uint32_t>(v->i) + static_cast<uint32_t>(pc->a));
  SORVIN_V_GO(pc->after);
}

push_assign_global : {
  TValue* v = HintedInt(code + pc->b + 2, pc->flags, pc->name);
  if (!v) goto plain;
  if (pc->oper == kOperLet) v->scope = static_cast<int16_t>(VarFlagScope(pc->flags));
  StoreIntPayload(*v, pc->oper == kOperLet ? pc->a : Arith(pc->oper, v->i, pc->a));
  SORVIN_V_GO(pc->after);
}

str_eq_jump : {
  TValue& v = SORVIN_V_LOCAL(pc->slot, plain);
  if (v.type != kTypeString || !v.str) goto plain;
  std::string_view literal(reinterpret_cast<const char*>(code) + pc->a, static_cast<size_t>(pc->b));
  bool same = v.str->view() == literal || sjis::CompareIgnoreCase(v.str->view(), literal) == 0;
  // The load's copy and the literal would have left unnamed records above the top.
  s[top].name = s[top + 1].name = 0;
  if ((same == (pc->oper == kOperEq)) == (pc->sense != 0)) SORVIN_V_JUMP(static_cast<int32_t>(pc->name));
  SORVIN_V_GO(pc->after);
}

load_load_add_str : {
  TValue& a = SORVIN_V_LOCAL(pc->slot, plain);
  TValue& b = SORVIN_V_LOCAL(pc->a, plain);
  if (a.type != kTypeString || !a.str || b.type != kTypeString || !b.str) goto plain;
  s[top + 1].name = 0;  // the second load's copy, above the joined string
  WriteStringTemp(s[top++], NewJoinedString(ViewOf(a), ViewOf(b)));
  SORVIN_V_GO(pc->after);
}

join_locals_into : {
  TValue& a = SORVIN_V_LOCAL(pc->slot, plain);
  TValue& b = SORVIN_V_LOCAL(pc->a, plain);
  TValue& d = SORVIN_V_LOCAL(pc->b, plain);
  if (a.type != kTypeString || !a.str || b.type != kTypeString || !b.str) goto plain;
  std::string_view x = a.str->view(), y = b.str->view();
  TRefString* old = d.type == kTypeString ? d.str : nullptr;
  if (old && old->refcount == 1 && old != a.str && old != b.str &&
      static_cast<size_t>(old->size) == x.size() + y.size() + 1) {
    // Nothing else holds the variable's string: its block takes the joined text, as a new one
    // of the same size would.
    std::memcpy(old->text(), x.data(), x.size());
    std::memcpy(old->text() + x.size(), y.data(), y.size());
    old->mark = 0;
  } else {
    TValue joined;
    joined.type = kTypeString;
    joined.str = NewJoinedString(x, y);
    if (IsObjectType(d.type)) ReleaseValue(d);
    d = joined;
  }
  d.name = pc->name;
  d.scope = kScopeLocal;
  s[top].name = s[top + 1].name = 0;  // the two loads' copies, above the top
  SORVIN_V_GO(pc->after);
}

load_push_op_call : {
  TValue& v = SORVIN_V_LOCAL(pc->slot, plain);
  if (v.type != kTypeInt) goto plain;
  WriteIntTemp(s[top++], Arith(pc->oper, v.i, pc->a));
  pc = &I[pc->after];
  goto call;
}

load_local_return : {
  TValue& v = SORVIN_V_LOCAL(pc->slot, plain);
  if (v.type != kTypeInt) goto plain;
  WriteIntTemp(s[top++], v.i);
  pc = &I[pc->next];
  SORVIN_V_RETURN();
}

int_binary_return:
  if ((s[top - 1].type | s[top - 2].type) != kTypeInt) goto plain;
  WriteIntPayload(s[top - 2], Arith(pc->oper, s[top - 2].i, s[top - 1].i));
  --top;
  pc = &I[pc->next];
  SORVIN_V_RETURN();
}

#undef SORVIN_V_LOCAL
#undef SORVIN_V_RETURN
#undef SORVIN_V_JUMP
#undef SORVIN_V_ENTER
#undef SORVIN_V_GO
#undef SORVIN_V_EXIT
#undef SORVIN_V_SYNC_HELPERS

}  // namespace sorvin
