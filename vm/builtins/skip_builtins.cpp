// Skip and auto modes, the choice jumps and the read-mark queries.
#include "host/input_state.h"
#include "platform/messages.h"
#include "platform/sjis.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/dispatch/builtin_host.h"
#include "vm/exec/skip_modes.h"
#include "vm/objects/read_marks.h"
#include "vm/objects/script_loader.h"

namespace sorvin {
namespace {

// Script calls here become changes to the engine's skip state, which lives outside these handlers.
// Done, Flag and Mode give the handlers a common ending: a plain 0, a yes or no as 1 or 0, or a
// mode change followed by 0. SetChoice does the same for the switches that allow jumps to the next
// or previous choice, and also refreshes the menu. Handlers that report an earlier state read it
// before they change it.
constexpr size_t kAlwaysReadMax = 511;

int Done(TBuiltinCall& c) { return ReturnInt(c, 0); }
int Flag(TBuiltinCall& c, bool on) { return ReturnInt(c, on ? 1 : 0); }
int Mode(TBuiltinCall& c, int32_t mode) {
  SetSkipMode(mode);
  return Done(c);
}

int is_skipping(TBuiltinCall& c) { return Flag(c, IsSkipping()); }

int skip_flags_get(TBuiltinCall& c) {
  // A negative key state means the key is down. While Control is held the answer is 0 even if skip
  // or auto flags are set, so 0 does not prove that they are off.
  if (GetAsyncKey(static_cast<int32_t>(vk::kControl)) < 0) return ReturnInt(c, 0);
  // Skip-read and auto together give 2 | 4 = 6.
  return ReturnInt(c, (IsSkipAll() ? 1 : 0) | (IsSkipRead() ? 2 : 0) | (GetAutoMode() ? 4 : 0));
}

// The bits of skip_flags_get, written flag by flag.
int skip_flags_set(TBuiltinCall& c) {
  // All three flags are written each time, so a clear bit switches its flag off: 4 leaves auto
  // mode alone on, and 0 turns everything off. Bits above these are ignored.
  int32_t mask = ArgInt(c, 0);
  SetSkipAll((mask & 1) != 0);
  SetSkipRead((mask & 2) != 0);
  SetAutoMode((mask & 4) != 0);
  return Done(c);
}

int auto_skip_set(TBuiltinCall& c) {
  SetAutoSkip(ArgInt(c, 0) != 0);
  return Done(c);
}

int skip_enable(TBuiltinCall& c) {
  // skip_disable adds to a count, but this resets it instead of taking one off, so nested disables
  // are not undone one at a time.
  ResetSkipDisable();
  return Done(c);
}

int skip_disable(TBuiltinCall& c) {
  // Must be read before the count goes up, or the answer would be 0 even for the first call.
  // Starting from zero, the first disable returns 1 and a second returns 0, which tells a script
  // whether it was the one that turned skipping off.
  bool was_zero = GetSkipDisableCount() == 0;
  AddSkipDisable(1);
  SetCapsLock(0);
  return Flag(c, was_zero);
}

int is_forced_skip(TBuiltinCall& c) { return Flag(c, IsForcedSkip()); }
int is_auto(TBuiltinCall& c) { return Flag(c, GetAutoMode()); }
int is_line_read(TBuiltinCall& c) { return Flag(c, IsLineRead()); }
int skip_off(TBuiltinCall& c) { return Mode(c, 0); }
int skip_on(TBuiltinCall& c) { return Mode(c, 1); }
int skip_read_on(TBuiltinCall& c) { return Mode(c, 2); }
int auto_on(TBuiltinCall& c) { return Mode(c, 3); }
int skip_all_on(TBuiltinCall& c) { return Mode(c, 4); }

int forced_skip_take(TBuiltinCall& c) {
  // Kept in a local because the mode change on the next line could alter what IsForcedSkip
  // reports. When no forced skip is on, the mode is left alone.
  bool was = IsForcedSkip();
  if (was) SetSkipMode(7);
  return Flag(c, was);
}

int skip_read_only_set(TBuiltinCall& c) {
  SetFastModeFlgAr(ArgInt(c, 0));
  return Done(c);
}

// Takes the setter and getter of one switch as a pair; mixing next and prev would report the wrong
// switch.
int SetChoice(TBuiltinCall& c, void (*set)(bool), bool (*get)(), bool on, bool report_previous) {
  bool was = get();
  set(on);
  // Follows the set, so the menu is redrawn from the new state and not the old one.
  GetBuiltinHost().UpdateMenuState();
  return report_previous ? Flag(c, was) : Done(c);
}

int next_choice_enable(TBuiltinCall& c) {
  return SetChoice(c, SetNextChoiceEnabled, IsNextChoiceEnabled, true, false);
}
// Disabling returns the earlier state so that a script can restore it later; enabling returns 0.
int next_choice_disable(TBuiltinCall& c) {
  return SetChoice(c, SetNextChoiceEnabled, IsNextChoiceEnabled, false, true);
}
int prev_choice_enable(TBuiltinCall& c) {
  return SetChoice(c, SetPrevChoiceEnabled, IsPrevChoiceEnabled, true, false);
}
int prev_choice_disable(TBuiltinCall& c) {
  return SetChoice(c, SetPrevChoiceEnabled, IsPrevChoiceEnabled, false, true);
}

int next_choice_jump(TBuiltinCall& c) {
  // When the jump is disabled nothing happens, and the script gets 0 either way, so it cannot tell
  // from the result whether a jump began.
  if (IsNextChoiceEnabled()) {
    InjectAuxPress();
    SetSkipMode(6);
  }
  return Done(c);
}

// Cut at a character boundary, so a long list never ends in half a character.
int readmark_force_set(TBuiltinCall& c) {
  // The cut comes before the upper-casing, so the limit applies to the text as the script gave it.
  // A longer list keeps 511 bytes, or 510 if a two-byte character would straddle the end.
  SetAlwaysReadList(sjis::ToUpper(sjis::Cut(ArgString(c, 0), kAlwaysReadMax)));
  return Done(c);
}

// Under the object name the loader gives the path.
int readmark_exists(TBuiltinCall& c) {
  // The lookup goes by normalized name, so a raw path handed to FindReadMark could miss a mark
  // that exists.
  return Flag(c, FindReadMark(NormalizeObjectName(ArgString(c, 0))) != nullptr);
}

constexpr TBuiltinKind kI = TBuiltinKind::kInline;
// Every row uses the inline kind, unlike the other families here; a handler added to this table
// should follow the same pattern of finishing through ReturnInt.
constexpr TBuiltinRow kRows[] = {
    {0xa62aa5eb, "is_skipping", kI, "", is_skipping},
    {0x3c84073c, "skip_flags_get", kI, "", skip_flags_get},
    {0xbc42ca9a, "skip_flags_set", kI, "i", skip_flags_set},
    {0x0ebc053b, "auto_skip_set", kI, "i", auto_skip_set},
    {0x8c7f4c1e, "skip_enable", kI, "", skip_enable},
    {0x81ce0485, "skip_disable", kI, "", skip_disable},
    {0x38721a26, "is_forced_skip", kI, "", is_forced_skip},
    {0xc21f8b49, "is_auto", kI, "", is_auto},
    {0xf6416e87, "is_line_read", kI, "", is_line_read},
    {0x818a4b92, "skip_off", kI, "", skip_off},
    {0x9ef1ddc3, "skip_on", kI, "", skip_on},
    {0x86f0f608, "skip_read_on", kI, "", skip_read_on},
    {0xfac4f361, "auto_on", kI, "", auto_on},
    {0x4b306c5c, "skip_all_on", kI, "", skip_all_on},
    {0xf3d276f1, "forced_skip_take", kI, "", forced_skip_take},
    {0x3eabf498, "skip_read_only_set", kI, "i", skip_read_only_set},
    {0x8fe5d6e7, "next_choice_enable", kI, "", next_choice_enable},
    {0x45acd4a7, "next_choice_disable", kI, "", next_choice_disable},
    {0xc68c011a, "prev_choice_enable", kI, "", prev_choice_enable},
    {0x86e933d1, "prev_choice_disable", kI, "", prev_choice_disable},
    {0xc102bcc3, "next_choice_jump", kI, "", next_choice_jump},
    {0x7547c477, "readmark_force_set", kI, "s", readmark_force_set},
    {0xdd2056f6, "readmark_exists", kI, "s", readmark_exists},
};

}  // namespace

const TBuiltinFamily kSkipBuiltins{"skip", kRows};

}  // namespace sorvin
