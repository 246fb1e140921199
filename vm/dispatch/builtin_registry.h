// The built-in registry: every family of built-ins keeps one table of rows in a file named for the
// family inside the subsystem that owns the logic, and start-up registers all tables from the one
// list of app/engine_builtins.h. CallBuiltin (vm/dispatch/builtin_dispatch.h) finds a row by its
// id and runs it under the calling convention of the engine:
//
//   - the arguments lie on the stack in place, the first argument on top; a handler reads them
//     only through the Arg* accessors below (index 0 = the first argument);
//   - a normal or inline handler pushes exactly one result (the Return* helpers) and returns
//     kBuiltinDone, or pushes nothing and returns kBuiltinWait to be called again on a later tick
//     with the same arguments; its wait state lives in the frame's two wait words;
//   - a self-managing handler leaves the stack in its final state itself (DropBuiltinArgs, or a
//     new frame that delivers the result later) and its return value is ignored.
//
// The row's signature is checked before the handler runs, so a wrong count or type is reported
// with the built-in's name and the call gives int 0 without the handler seeing it.
//
// Signature letters, one per argument: i int, f float (an int is accepted), n int or float,
// s string, a any array, v any value. Letters after '[' are optional; a final '*' accepts any
// number of further values of any type. "" takes no arguments. Self-managing rows are checked
// the same way; a failed check leaves the neutral result without calling the handler.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vm/values/value.h"

namespace sorvin {

enum class TBuiltinKind : uint8_t {
  kNormal,         // handler in the family's subsystem
  kInline,         // handler in the dispatcher itself
  kSelfManaging,   // handler manages the stack (and the discard flag) itself
  kNotYetWritten,  // a known built-in without a handler: reported by name, gives int 0
};

constexpr int kBuiltinDone = 0;
constexpr int kBuiltinWait = 1;

struct TBuiltinRow;

// One running call. The stack indexes are absolute slots of the current thread's stack.
struct TBuiltinCall {
  const TBuiltinRow* row = nullptr;
  int32_t argc = 0;      // n of the call instruction
  int32_t base = 0;      // top - n when the call began: the deepest argument's slot
  bool discard = false;  // the call drops its result (OP_SYSCALL_DISCARD)
  // The current frame's wait words (both 0 when no wait is in progress).
  int32_t* wait_until = nullptr;
  int32_t* wait_aux = nullptr;
};

using TBuiltinFn = int (*)(TBuiltinCall& call);

struct TBuiltinRow {
  uint32_t id;
  const char* name;
  TBuiltinKind kind;
  const char* signature;
  TBuiltinFn handler;  // null only for kNotYetWritten
};

// A known built-in without its handler yet. It takes any arguments: the dispatcher reports it by
// name before any check, so the row needs no signature of its own.
constexpr TBuiltinRow NotYetWritten(uint32_t id, const char* name) {
  return TBuiltinRow{id, name, TBuiltinKind::kNotYetWritten, "*", nullptr};
}

struct TBuiltinFamily {
  const char* name;  // for reports and the table walk
  std::span<const TBuiltinRow> rows;
};

// Adds every row of the family. A row whose id is already registered (by any family) is
// refused: it is reported and left out, and the result is false. Rows before it stay.
bool RegisterBuiltinFamily(const TBuiltinFamily& family);
// Registers each family of the start-up list in order; false when any row was refused.
bool RegisterBuiltinFamilies(std::span<const TBuiltinFamily* const> families);
// Forgets every row (tests; and before a fresh registration).
void ClearBuiltinRegistry();

// Null when no family registered the id. Constant time on average.
const TBuiltinRow* FindBuiltin(uint32_t id);
// The families registered so far, in registration order.
const std::vector<const TBuiltinFamily*>& RegisteredBuiltinFamilies();

// Problems of one table, one text each: duplicate ids or names inside it, a malformed
// signature, a row without handler that is not marked not-yet-written. Empty when sound.
std::vector<std::string> CheckBuiltinFamily(const TBuiltinFamily& family);
bool IsValidBuiltinSignature(std::string_view signature);

// Argument access. k counts from the first argument (the top of the stack). A k outside
// 0 .. argc-1 or a value of the wrong type is reported with the built-in's name and gives the
// neutral value: 0, 0.0, an empty string, a null array, the scratch int.
bool HasArg(const TBuiltinCall& call, int k);
int32_t ArgType(const TBuiltinCall& call, int k);  // -1 when absent
int32_t ArgInt(const TBuiltinCall& call, int k);
float ArgFloat(const TBuiltinCall& call, int k);              // an int argument is converted
std::string_view ArgString(const TBuiltinCall& call, int k);  // valid while the argument lives
TRefArray* ArgArray(const TBuiltinCall& call, int k);
TValue* ArgValue(const TBuiltinCall& call, int k);  // any type
// Optional arguments: the default when k >= argc, else as ArgInt / ArgFloat.
int32_t ArgIntOr(const TBuiltinCall& call, int k, int32_t fallback);
float ArgFloatOr(const TBuiltinCall& call, int k, float fallback);

// The one result of a normal handler; each returns kBuiltinDone for `return ReturnInt(c, 0);`.
int ReturnInt(TBuiltinCall& call, int32_t n);
int ReturnFloat(TBuiltinCall& call, float f);
int ReturnString(TBuiltinCall& call, std::string_view text);
int ReturnValue(TBuiltinCall& call, const TValue& v);  // takes a new reference

// Checks the argument count and types against the row's signature; reports the first mismatch
// with the built-in's name and returns false. The dispatcher calls it before every handler.
bool CheckBuiltinArguments(const TBuiltinCall& call);

// Reports "name: text" through ReportScriptError (the text is shown as is).
void ReportBuiltinError(const TBuiltinCall& call, std::string_view text);

}  // namespace sorvin
