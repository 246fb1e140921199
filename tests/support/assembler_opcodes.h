// The assembler's mnemonics: every instruction of the script code with its operand shape.
#pragma once

#include <map>
#include <string>

namespace sorvin::test {

enum class Shape {
  kNone,
  kVar,
  kElemVar,
  kInt,
  kFloat,
  kJump,
  kLine,
  kSyscall,
  kCall,
  kString,
  kBytes,
  kTypes,
  kJumpTable
};

struct OpInfo {
  int code;
  Shape shape;
  int type = 0;  // the operand type implied by an assignment mnemonic's suffix
};

const std::map<std::string, OpInfo>& OpcodeTable();

// "int", "float", "str", "iarr", "farr", "sarr" or a digit 0-5; -1 when unknown.
int TypeByName(const std::string& name);

}  // namespace sorvin::test
