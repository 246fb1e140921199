/*
 * Collects code bytes, labels and functions as the assembler calls in, then Build puts the object
 * together. References to labels are written as zeros and noted, since the target may not be known
 * yet. Build patches them in a copy of the code, scrambles that if asked, and puts the header and
 * function table in front. Jumps are stored relative to their own end, while the entry and
 * functions are offsets from the start of the code.
 */
#include "tests/support/assembler_builder.h"

#include <cstring>

namespace sorvin::test {
namespace {

// The four bytes at that position must already exist; AppendU32 makes room first.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
  out.resize(out.size() + 4);
  PutU32(out, out.size() - 4, v);
}

}  // namespace

void ObjectBuilder::U16(uint16_t v) {
  code_.push_back(static_cast<uint8_t>(v));
  code_.push_back(static_cast<uint8_t>(v >> 8));
}

void ObjectBuilder::U32(uint32_t v) { AppendU32(code_, v); }

// Defining a name again moves it, and earlier references follow, because lookups wait for Build.
void ObjectBuilder::Label(const std::string& name) { labels_[name] = code_.size(); }

void ObjectBuilder::Function(uint32_t name_code, const std::string& label) {
  functions_.emplace_back(name_code, label);
}

void ObjectBuilder::Op(int code) { U16(static_cast<uint16_t>(code)); }

void ObjectBuilder::OpVar(int code, const VarOperand& v) {
  Op(code);
  // Packs inc from bit 0, modifier from 3, scope from 5, type from 8 and nidx from 11, so each
  // value must fit below the next. inc 3, modifier 1 and scope 1 with the rest 0 give 3 + 8 + 32 =
  // 0x2B.
  U16(static_cast<uint16_t>(v.inc | v.modifier << 3 | v.scope << 5 | v.type << 8 | v.nidx << 11));
  U32(v.name);
  U16(static_cast<uint16_t>(v.slot));
}

void ObjectBuilder::OpImm32(int code, uint32_t value) {
  Op(code);
  U32(value);
}

void ObjectBuilder::Place(const std::string& label) {
  // The distance counts from the end of the four-byte field. For a jump at 10 the field is 12 to
  // 15 and its end 16, so a label at 30 gives 14 and one at 10 gives -6.
  fixups_.push_back(Fixup{code_.size(), code_.size() + 4, label});
  U32(0);
}

void ObjectBuilder::OpJump(int code, const std::string& label) {
  Op(code);
  Place(label);
}

void ObjectBuilder::OpLine(int16_t line) {
  Op(0x83A);
  U16(static_cast<uint16_t>(line));
}

void ObjectBuilder::OpSyscall(int code, uint32_t id, int16_t argc) {
  Op(code);
  U32(id);
  U16(static_cast<uint16_t>(argc));
}

void ObjectBuilder::OpCall(int code, uint32_t name_code, int16_t argc) {
  Op(code);
  U32(name_code);
  // Stays zero: no fixup is recorded for it, so a call is identified by its name code alone.
  U32(0);
  U16(static_cast<uint16_t>(argc));
}

void ObjectBuilder::OpBytes(int code, const std::string& bytes) {
  Op(code);
  // The length field has 16 bits, so an operand must be at most 65535 bytes.
  U16(static_cast<uint16_t>(bytes.size()));
  code_.insert(code_.end(), bytes.begin(), bytes.end());
}

void ObjectBuilder::OpJumpTable(const std::vector<std::string>& labels) {
  Op(0x850);
  U16(static_cast<uint16_t>(labels.size()));
  // Each entry is relative to its own end, not the table's. With the table at 0 and both labels at
  // 40, the entries hold 32 and 28.
  for (const auto& l : labels) Place(l);
}

void ObjectBuilder::Raw(const std::vector<uint8_t>& bytes) {
  code_.insert(code_.end(), bytes.begin(), bytes.end());
}

std::optional<std::vector<uint8_t>> ObjectBuilder::Build(std::string* error) const {
  auto where = [&](const std::string& label) -> std::optional<size_t> {
    auto it = labels_.find(label);
    if (it == labels_.end()) {
      if (error) *error = "undefined label: " + label;
      return std::nullopt;
    }
    return it->second;
  };
  std::vector<uint8_t> code = code_;
  for (const auto& f : fixups_) {
    auto target = where(f.label);
    if (!target) return std::nullopt;
    PutU32(code, f.at, static_cast<uint32_t>(static_cast<int64_t>(*target) - static_cast<int64_t>(f.end)));
  }
  uint32_t entry = entry_value_;
  // An entry label takes precedence over a numeric entry value.
  if (entry_label_) {
    auto target = where(*entry_label_);
    if (!target) return std::nullopt;
    entry = static_cast<uint32_t>(*target);
  }
  if (scramble_) {
    if (!scrambler_) {
      if (error) *error = "scrambling needs the engine's scrambler";
      return std::nullopt;
    }
    // Must follow the patching above, which writes plain offsets. Only the code is transformed;
    // the header and function table stay readable.
    scrambler_(code.data(), static_cast<int32_t>(code.size()));
  }
  std::vector<uint8_t> out(scramble_ ? "SorvinObjX1.000" : "SorvinObjV1.000",
                           (scramble_ ? "SorvinObjX1.000" : "SorvinObjV1.000") + 16);
  AppendU32(out, entry);
  AppendU32(out, lines_);
  AppendU32(out, static_cast<uint32_t>(functions_.size()));
  // Functions keep the order in which they were added, and their labels are checked only here.
  for (const auto& [name, label] : functions_) {
    auto target = where(label);
    if (!target) return std::nullopt;
    AppendU32(out, name);
    AppendU32(out, static_cast<uint32_t>(*target));
  }
  AppendU32(out, static_cast<uint32_t>(code.size()));
  out.insert(out.end(), code.begin(), code.end());
  return out;
}

}  // namespace sorvin::test
