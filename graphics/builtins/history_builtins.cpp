// Text history and replay. Thin bindings over graphics/text.
#include "graphics/builtins/builtin_families.h"
#include "graphics/text/history.h"
#include "graphics/text/history_replay.h"
#include "graphics/text/message_console.h"
#include "vm/dispatch/builtin_dispatch.h"
#include "vm/ops/opcodes.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

// A reference into the console, so the unit chosen by one built-in stays in force for later calls.
int32_t& Mode() { return Console().unit_mode; }
const THistoryBuffer& History() { return GetHistoryBuffer(); }

// Self-managing: every execution that does not end the replay steps the call back by its
// length, so the events of the replayed records run in between.
int console_replay(TBuiltinCall& c) {
  // While the replay goes on, the arguments stay on the stack and no result is pushed, because the
  // same call will run again and read them.
  if (!RunReplayStep(*c.wait_aux, ArgInt(c, 0), kSyscallLength)) return kBuiltinDone;
  // The result is pushed before the arguments are dropped, so the StackTop() handed to the drop
  // already takes it into account.
  PushInt(0);
  DropBuiltinArgs(c.base, StackTop(), c.discard);
  return kBuiltinDone;
}

int console_replay_nowait(TBuiltinCall& c) {
  // Set on every pass, since each step of the replay executes this call afresh.
  Console().style.no_wait = 1;
  return console_replay(c);
}

// Counting also selects pages as the current unit, which a later history_find_back will use.
int history_page_count(TBuiltinCall& c) {
  Mode() = kUnitPage;
  return ReturnInt(c, CountHistoryUnits(History(), kUnitPage));
}

int history_block_count(TBuiltinCall& c) {
  Mode() = kUnitBlock;
  return ReturnInt(c, CountHistoryUnits(History(), kUnitBlock));
}

// Takes the unit left by the last count, previous or next call and does not change it, so the
// result depends on what the script called before.
int history_find_back(TBuiltinCall& c) {
  return ReturnInt(c, FindHistoryBack(History(), Mode(), ArgInt(c, 0)));
}

// Shared by the block and page forms; it records the unit as well as searching by it.
int Prev(TBuiltinCall& c, int32_t mode) {
  Mode() = mode;
  return ReturnInt(c, PrevHistoryUnit(History(), mode, ArgInt(c, 0)));
}

int Next(TBuiltinCall& c, int32_t mode) {
  Mode() = mode;
  return ReturnInt(c, FindNextHistoryUnit(History(), mode, ArgInt(c, 0)));
}

int history_prev_block(TBuiltinCall& c) { return Prev(c, kUnitBlock); }
int history_next_block(TBuiltinCall& c) { return Next(c, kUnitBlock); }
int history_prev_page(TBuiltinCall& c) { return Prev(c, kUnitPage); }
int history_next_page(TBuiltinCall& c) { return Next(c, kUnitPage); }

// Counts rather than sets a flag, so calls nest: two suppressions need two resumes.
int history_suppress(TBuiltinCall& c) {
  ++Console().suppress;
  return ReturnInt(c, 0);
}

// No lower bound: any count other than 0 suppresses, as scripts may rely on.
int history_resume(TBuiltinCall& c) {
  // A resume at 0 gives -1, and one history_suppress then brings the count back to 0.
  --Console().suppress;
  return ReturnInt(c, 0);
}

constexpr auto kN = TBuiltinKind::kNormal;
// Only the replay calls use this kind, as they handle the stack themselves; the other handlers
// finish through ReturnInt.
constexpr auto kS = TBuiltinKind::kSelfManaging;

constexpr TBuiltinRow kRows[] = {
    {0x59180bbb, "console_replay", kS, "i", console_replay},
    {0x307f28bc, "console_replay_nowait", kS, "i", console_replay_nowait},
    {0x88b4b26c, "history_page_count", kN, "", history_page_count},
    {0x3f401bbd, "history_block_count", kN, "", history_block_count},
    {0x2cb1bc41, "history_find_back", kN, "i", history_find_back},
    {0x6621f84d, "history_prev_block", kN, "i", history_prev_block},
    {0x728876a3, "history_next_block", kN, "i", history_next_block},
    {0x0c6d0129, "history_prev_page", kN, "i", history_prev_page},
    {0x6e080825, "history_next_page", kN, "i", history_next_page},
    {0xd4066e31, "history_suppress", kN, "", history_suppress},
    {0x4133d7a9, "history_resume", kN, "", history_resume},
};

}  // namespace

const TBuiltinFamily kHistoryBuiltins{"history", kRows};

}  // namespace sorvin
