// Text command records: one ASCII kind letter followed by "0x%08x" fields at fixed positions,
// or by a digit and a file name ("v") or a string ("x"). Records from a loaded save's history
// are outside input, so every field is read only as far as the record reaches.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace sorvin {

// Longer than a field record needs, so that a voice record with a full file name and a custom
// record with a full script string fit; anything longer is cut at a character boundary.
constexpr size_t kMaxTextCommandBytes = 600;
// Control sequences of OP_CTRL are read up to this many bytes.
constexpr size_t kMaxControlBytes = 128;

// kind + one "0x%08x" per value, then tail (cut to fit).
std::string FormatTextCommand(char kind, std::initializer_list<int32_t> values, std::string_view tail = {});
// Field k (0-based) of a record: the ten characters at 1 + 10 k, hex digits in either case.
// A field the record does not hold whole, or that is not "0x" and eight hex digits, reads 0.
int32_t TextCommandField(std::string_view record, int k);
// The text after the k fields (the face of "f").
std::string_view TextCommandTail(std::string_view record, int fields);

// Executes one record (see the message engine) and logs it in the history. from_script: it
// came from a script (OP_CTRL, the console built-ins) rather than a replay or the voice channel.
void ExecTextCommand(std::string_view record, bool from_script);

// One value of the stack for OP_CTRL.
struct TControlValue {
  enum Kind { kInt, kFloat, kString, kArray } kind = kInt;
  int32_t i = 0;
  float f = 0;
  std::string s;
};
// How many values OP_CTRL takes off the stack for a control sequence starting with kind.
int32_t TextControlValueCount(std::string_view code);
// OP_CTRL: completes the record from the values (values[0] is the top of the stack) and
// executes it from a script; "d" prints its value into the pending text instead.
void ExecTextControl(std::string_view code, const TControlValue* values, int32_t count);

}  // namespace sorvin
