// Emits script-object files: one emitter per operand shape of the instruction set, labels with
// fix-ups (offsets count from the end of their own operand, for a jump table from the end of
// each entry), a function table, entry and line count, optional scrambling.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sorvin::test {

struct VarOperand {
  int scope = 3;  // TVarScope
  int type = 0;   // TValueType; for element operands the element type
  uint32_t name = 0;
  int16_t slot = -1;
  int inc = 0;       // 0 none, 1 ++x, 2 --x, 3 x++, 4 x--
  int modifier = 0;  // 0 none, 1 negate, 2 logical not, 3 bitwise not
  int nidx = 0;      // 1-3 for element operands
};

class ObjectBuilder {
 public:
  // Scrambling is the engine's own transform; the caller passes it so that this writer works
  // without it. It is its own inverse.
  using Scrambler = void (*)(uint8_t*, int32_t);

  void Label(const std::string& name);  // binds at the current position
  void Function(uint32_t name_code, const std::string& label);
  void Entry(const std::string& label) { entry_label_ = label; }
  void EntryOffset(uint32_t offset) {
    entry_label_.reset();
    entry_value_ = offset;
  }
  void Lines(uint32_t count) { lines_ = count; }
  // Writes the X magic and scrambles the code; Build fails when no scrambler is given.
  void Scramble(Scrambler s) {
    scramble_ = true;
    scrambler_ = s;
  }

  void Op(int code);                                // no operands
  void OpVar(int code, const VarOperand& v);        // variable operand
  void OpImm32(int code, uint32_t value);           // PUSH_INT, PUSH_FLOAT
  void OpJump(int code, const std::string& label);  // s32 offset to a label
  void OpLine(int16_t line);
  void OpSyscall(int code, uint32_t id, int16_t argc);
  void OpCall(int code, uint32_t name_code, int16_t argc);  // cache written as 0
  void OpBytes(int code, const std::string& bytes);         // s16 n, n bytes (the caller adds any NUL)
  void OpJumpTable(const std::vector<std::string>& labels);
  void Raw(const std::vector<uint8_t>& bytes);

  size_t position() const { return code_.size(); }
  // The file, or nullopt with the reason (an unbound label, a scramble without a scrambler).
  std::optional<std::vector<uint8_t>> Build(std::string* error) const;

 private:
  struct Fixup {
    size_t at;   // where the s32 goes
    size_t end;  // the position the offset counts from
    std::string label;
  };
  void U16(uint16_t v);
  void U32(uint32_t v);
  void Place(const std::string& label);

  std::vector<uint8_t> code_;
  std::map<std::string, size_t> labels_;
  std::vector<Fixup> fixups_;
  std::vector<std::pair<uint32_t, std::string>> functions_;
  std::optional<std::string> entry_label_;
  uint32_t entry_value_ = 0xFFFFFFFFu;
  uint32_t lines_ = 0;
  Scrambler scrambler_ = nullptr;
  bool scramble_ = false;
};

}  // namespace sorvin::test
