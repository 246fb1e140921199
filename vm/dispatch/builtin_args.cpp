/*
 * Gives handlers typed access to their arguments and pushes their results. CheckBuiltinArguments
 * compares the whole call with the row's signature before a handler runs; the Arg functions then
 * check count and type again for the one argument they fetch, report a mismatch and give a neutral
 * value, so a handler always has something to work with. Arguments are found from the call's base
 * and count, not from the moving stack top. The Return functions push one value and answer
 * kBuiltinDone; the caller removes the arguments afterwards.
 */
#include <string>

#include "platform/text_encoding.h"
#include "vm/dispatch/builtin_registry.h"
#include "vm/errors/script_error.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

const char* NameOf(const TBuiltinCall& call) { return call.row ? call.row->name : "?"; }

// The first argument is on top: with base 10 and argc 3, argument 0 is slot 12 and argument 2 is
// slot 10. There is no range check, so callers must know that k is below argc.
TValue* Slot(const TBuiltinCall& call, int k) { return StackSlot(call.base + call.argc - 1 - k); }

void ReportCount(const TBuiltinCall& call) {
  ReportBuiltinError(call,
                     std::string(Jp("引数の数が正しくありません")) + "(" + std::to_string(call.argc) + ")");
}

void ReportType(const TBuiltinCall& call, int k) {
  // Reports count arguments from 1, while the code counts from 0.
  ReportBuiltinError(call, std::string(Jp("引数の型が正しくありません")) + "(" + std::to_string(k + 1) + ")");
}

// The argument when it exists and its type passes `ok`; otherwise reported and null.
template <typename Pred>
TValue* Checked(const TBuiltinCall& call, int k, Pred ok) {
  if (!HasArg(call, k)) {
    ReportCount(call);
    return nullptr;
  }
  TValue* v = Slot(call, k);
  if (!ok(v->type)) {
    ReportType(call, k);
    return nullptr;
  }
  return v;
}

bool LetterAccepts(char letter, int32_t type) {
  switch (letter) {
    case 'i':
      return type == kTypeInt;
    case 'f':
    case 'n':
      return type == kTypeInt || type == kTypeFloat;
    case 's':
      return type == kTypeString;
    case 'a':
      return IsArrayType(type);
    default:
      return true;  // 'v'
  }
}

}  // namespace

void ReportBuiltinError(const TBuiltinCall& call, std::string_view text) {
  // A string_view need not end in a null, which %s requires. Passing the text as an argument also
  // keeps a percent sign in it from being read as a format.
  std::string t(text);
  ReportScriptError("%s: %s", NameOf(call), t.c_str());
}

bool HasArg(const TBuiltinCall& call, int k) { return k >= 0 && k < call.argc; }

// A missing argument gives -1 without a report, so handlers can probe for it.
int32_t ArgType(const TBuiltinCall& call, int k) { return HasArg(call, k) ? Slot(call, k)->type : -1; }

int32_t ArgInt(const TBuiltinCall& call, int k) {
  TValue* v = Checked(call, k, [](int32_t t) { return t == kTypeInt; });
  return v ? v->i : 0;
}

float ArgFloat(const TBuiltinCall& call, int k) {
  TValue* v = Checked(call, k, [](int32_t t) { return t == kTypeInt || t == kTypeFloat; });
  if (!v) return 0.0f;
  // An int is converted by value, while a float's stored bits are reinterpreted.
  return v->type == kTypeInt ? static_cast<float>(v->i) : FloatFromBits(v->bits);
}

std::string_view ArgString(const TBuiltinCall& call, int k) {
  TValue* v = Checked(call, k, [](int32_t t) { return t == kTypeString; });
  // A string value may hold a null pointer, which reads as empty text.
  return v && v->str ? v->str->view() : std::string_view();
}

TRefArray* ArgArray(const TBuiltinCall& call, int k) {
  TValue* v = Checked(call, k, [](int32_t t) { return IsArrayType(t); });
  return v ? v->arr : nullptr;
}

TValue* ArgValue(const TBuiltinCall& call, int k) {
  TValue* v = Checked(call, k, [](int32_t) { return true; });
  // The test accepts every type, so the scratch value stands in only for a missing argument and
  // the caller never gets null.
  return v ? v : ScratchValue();
}

int32_t ArgIntOr(const TBuiltinCall& call, int k, int32_t fallback) {
  // The fallback covers only a missing argument. One of the wrong type is still reported and gives
  // 0.
  return HasArg(call, k) ? ArgInt(call, k) : fallback;
}

float ArgFloatOr(const TBuiltinCall& call, int k, float fallback) {
  return HasArg(call, k) ? ArgFloat(call, k) : fallback;
}

bool CheckBuiltinArguments(const TBuiltinCall& call) {
  // A row without a signature takes any arguments.
  std::string_view sig = call.row && call.row->signature ? call.row->signature : "*";
  int required = 0, allowed = 0;
  bool optional = false, rest = false;
  for (char c : sig) {
    if (c == '[')
      optional = true;
    else if (c == '*')
      rest = true;
    else {
      ++allowed;
      // Letters after "[" raise only the upper limit: "[vi" allows 0 to 2 arguments, while "i*"
      // needs 1 and has no upper limit.
      if (!optional) ++required;
    }
  }
  if (call.argc < required || (!rest && call.argc > allowed)) {
    ReportCount(call);
    return false;
  }
  int k = 0;
  for (char c : sig) {
    if (c == '[' || c == '*') continue;
    // Optional arguments left out by the caller have no slot to test.
    if (k >= call.argc) break;
    if (!LetterAccepts(c, Slot(call, k)->type)) {
      ReportType(call, k);
      return false;
    }
    ++k;
  }
  return true;
}

int ReturnInt(TBuiltinCall&, int32_t n) {
  PushInt(n);
  return kBuiltinDone;
}

int ReturnFloat(TBuiltinCall&, float f) {
  PushFloat(BitsFromFloat(f));
  return kBuiltinDone;
}

int ReturnString(TBuiltinCall&, std::string_view text) {
  PushString(text);
  return kBuiltinDone;
}

int ReturnValue(TBuiltinCall&, const TValue& v) {
  TValue copy;
  CopyValue(copy, v);
  PushValue(copy);
  return kBuiltinDone;
}

}  // namespace sorvin
