// Variables by name: the completed name's code finds the variable in the eternal, the global and
// the current thread's table.
#include <string>

#include "host/crc32.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/errors/script_error.h"
#include "vm/values/text_ops.h"
#include "vm/values/var_table.h"

namespace sorvin {
namespace {

// A name without "@" after its first character belongs to the GLOBAL group.
std::string CompleteName(std::string_view name) {
  std::string full(name);
  size_t first = name.empty() ? 0 : sjis::CharLength(name, 0);
  if (sjis::FindChar(name, '@', first) == sjis::npos) full += "@GLOBAL";
  return std::string(ClipToTextBuffer(full));
}

bool HoldsNumber(const TValue& v) { return v.type == kTypeInt || v.type == kTypeFloat; }

// A string or array variable answers 0: its payload is an address, not a number.
int GetVariable(TBuiltinCall& c, bool quiet) {
  std::string name = CompleteName(ArgString(c, 0));
  const TValue* v = FindVariableByHash(Crc32String(name));
  if (!v) {
    if (!quiet) ReportScriptError(Jp("get_variable : 変数[ %s ]は存在しません"), name.c_str());
    return ReturnInt(c, 0);
  }
  return ReturnInt(c, HoldsNumber(*v) ? v->i : 0);
}

int get_variable(TBuiltinCall& c) { return GetVariable(c, false); }
int get_variable_quiet(TBuiltinCall& c) { return GetVariable(c, true); }

// The value's 32 bits go into the variable without changing its type (an int variable given a
// float keeps the float's bits). Strings and arrays are refused on either side: their payload
// is an object reference, and storing raw bits there would break the value store.
int set_variable(TBuiltinCall& c) {
  std::string name = CompleteName(ArgString(c, 0));
  const TValue* value = ArgValue(c, 1);
  TValue rec;
  switch (name.empty() ? '\0' : name[0]) {
    case '#':
      rec.scope = kScopeEternal;
      break;
    case '@':
      rec.scope = kScopeGlobal;
      break;
    case '%':
      rec.scope = kScopeThread;
      break;
    case '_':
      ReportScriptError(Jp("set_variable : [ %s ]ローカル変数は設定できません"), name.c_str());
      return ReturnInt(c, 0);
    default:
      ReportScriptError(Jp("set_variable : [ %s ]変数名が間違っています"), name.c_str());
      return ReturnInt(c, 0);
  }
  rec.name = Crc32String(name);
  if (!HoldsNumber(*value)) {
    ReportScriptError(Jp("set_variable : [ %s ]に数値以外は設定できません"), name.c_str());
    return ReturnInt(c, 0);
  }
  TValue* target = FindVariable(rec, TSlotOperand());
  if (target && !HoldsNumber(*target)) {
    ReportScriptError(Jp("set_variable : [ %s ]は数値の変数ではありません"), name.c_str());
    return ReturnInt(c, 0);
  }
  if (!target) {
    rec.type = kTypeInt;
    InitValueObject(rec);
    target = StoreVariable(rec, TSlotOperand());
  }
  target->bits = value->bits;
  return ReturnInt(c, 0);
}

constexpr auto kN = TBuiltinKind::kNormal;
constexpr TBuiltinRow kRows[] = {
    {0x6e83677a, "get_variable", kN, "s", get_variable},
    {0xf9a3b675, "get_variable_quiet", kN, "s", get_variable_quiet},
    {0xcd290aef, "set_variable", kN, "sv", set_variable},
};

}  // namespace

const TBuiltinFamily kVariableBuiltins{"variables", kRows};

}  // namespace sorvin
