// The script-object assembler: a small text assembly turned into object files the loader
// accepts. Source is UTF-8; names and string operands are converted to CP932.
//
//   ; comment                      .entry LABEL | none | NUMBER    .lines N    .scramble
//   .func $name@GROUP [LABEL]      (a name or 0xCODE; without a label: the current position)
//   LABEL:
//   push_int -3    push_float 1.5    push_str "text\n"    text "..."    ctrl "..."
//   load @x:int slot=0 inc=post++ mod=neg        load_elem @a:str idx=2
//   set.add.i @x   setd.let.s _t slot=0   eset.let.i @a idx=1   esetd.add.s @a
//   add.i  eq.sa  neg.f ...        (operator.type: i f s ia fa sa)
//   jmp L   jmp_true L   case_ge L   on_decide L ...    jmp_table L1 L2 L3
//   call $f@G 2   call_discard 0x1234ABCD 0    syscall NAME|ID 1    syscall_discard ...
//   locals int str    argcheck int    line 12    return pop message ...
//   .bytes 01 02 ff   .u16 0x999   .u32 7          (raw bytes for damaged-code tests)
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvin::test {

struct AsmOptions {
  // Names of built-ins for `syscall NAME`; numbers are always accepted.
  std::function<std::optional<uint32_t>(std::string_view)> builtin_id;
  // Needed by .scramble: the engine's own transform, its own inverse.
  void (*scrambler)(uint8_t*, int32_t) = nullptr;
};

struct AsmResult {
  bool ok = false;
  std::string error;  // "line N: ..." when not ok
  std::vector<uint8_t> bytes;
};

AsmResult Assemble(std::string_view source, const AsmOptions& options = {});

// The same with the engine's scrambler: for tests that link the host library.
AsmResult AssembleWithEngineScrambler(std::string_view source, AsmOptions options = {});

// Assembles or records a test failure with the error; the bytes as a string for loaders.
std::string AssembleOrFail(std::string_view source, const AsmOptions& options = {});

}  // namespace sorvin::test
