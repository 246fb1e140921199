// The dense form numbers of the dispatch loop and the table from every 16-bit opcode to its form.
// Opcodes without an inline form map to kFormSlow, their family handler.
#pragma once

#include <cstdint>

#include "vm/ops/opcodes.h"
#include "vm/values/value.h"

namespace sorvin {

// The label table of the loop lists the forms in this order.
enum TForm : uint8_t {
  kFormSlow,
  kFormPushInt,
  kFormPushStr,
  kFormLoad,
  kFormLetInt,
  kFormLetStr,
  // The int operators stay one run, so that a form holding the right operand in a register can
  // enter them through a second table indexed from kFormAddInt.
  kFormAddInt,
  kFormSubInt,
  kFormMulInt,
  kFormLeInt,
  kFormLtInt,
  kFormGeInt,
  kFormGtInt,
  kFormEqInt,
  kFormNeInt,
  kFormAddStr,
  kFormEqStr,
  kFormNeStr,
  kFormJmp,
  kFormJmpTrue,
  kFormJmpFalse,
  kFormElemAddInt,
  kFormCall,
  kFormReturn,
  kFormArgCheck,
  kFormCount,
};
constexpr int kIntBinaryForms = kFormNeInt - kFormAddInt + 1;
constexpr bool IsIntBinaryForm(int form) {
  return static_cast<unsigned>(form - kFormAddInt) < kIntBinaryForms;
}

constexpr int OperInt(int oper) { return kOpOperatorBase + 8 * oper + kTypeInt; }
constexpr int OperStr(int oper) { return kOpOperatorBase + 8 * oper + kTypeString; }

// Indexed by the whole 16-bit opcode, so the fetch needs no range check before the lookup.
constexpr int kFormTableSize = 0x10000;
struct TFormTable {
  uint8_t form[kFormTableSize];
};
constexpr TFormTable MakeFormTable() {
  TFormTable t{};
  t.form[OP_PUSH_INT] = kFormPushInt;
  t.form[OP_PUSH_STR] = kFormPushStr;
  t.form[OP_LOAD] = kFormLoad;
  t.form[kOpAssignDiscardBase + kTypeInt] = kFormLetInt;
  t.form[kOpAssignDiscardBase + kTypeString] = kFormLetStr;
  t.form[OperInt(kOperAdd)] = kFormAddInt;
  t.form[OperInt(kOperSub)] = kFormSubInt;
  t.form[OperInt(kOperMul)] = kFormMulInt;
  t.form[OperInt(kOperLe)] = kFormLeInt;
  t.form[OperInt(kOperLt)] = kFormLtInt;
  t.form[OperInt(kOperGe)] = kFormGeInt;
  t.form[OperInt(kOperGt)] = kFormGtInt;
  t.form[OperInt(kOperEq)] = kFormEqInt;
  t.form[OperInt(kOperNe)] = kFormNeInt;
  t.form[OperStr(kOperAdd)] = kFormAddStr;
  t.form[OperStr(kOperEq)] = kFormEqStr;
  t.form[OperStr(kOperNe)] = kFormNeStr;
  t.form[OP_JMP] = kFormJmp;
  t.form[OP_JMP_TRUE] = kFormJmpTrue;
  t.form[OP_JMP_FALSE] = kFormJmpFalse;
  t.form[kOpAssignElemDiscardBase + 8 * kAsgAdd + kTypeInt] = kFormElemAddInt;
  t.form[OP_CALL] = kFormCall;
  t.form[OP_CALL_DISCARD] = kFormCall;
  t.form[OP_RETURN] = kFormReturn;
  t.form[OP_ARGCHECK] = kFormArgCheck;
  return t;
}
inline constexpr TFormTable kForms = MakeFormTable();

}  // namespace sorvin
