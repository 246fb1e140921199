// The message window: placement, style, cursor, voice log. Thin bindings over graphics/text.
#include "graphics/builtins/builtin_families.h"
#include "graphics/pages/page_store.h"
#include "graphics/text/message_console.h"
#include "graphics/text/message_host.h"
#include "graphics/text/text_command.h"
#include "platform/text_encoding.h"
#include "vm/dispatch/builtin_dispatch.h"
#include "vm/errors/script_error.h"
#include "vm/events/event_codes.h"
#include "vm/values/value_stack.h"

namespace sorvin {
namespace {

// Hands out a reference into the shared console, so an assignment through it changes the live
// style that the getters below read back.
TFontStyle& Style() { return Console().style; }

int Done(TBuiltinCall& c) { return ReturnInt(c, 0); }

// Self-managing: int 0 takes the arguments' place before anything can open a frame above.
void LeaveZero(TBuiltinCall& c) {
  // StackTop() is read after this push, so the range given to DropBuiltinArgs already includes the
  // new zero. Arguments must be read before LeaveZero is called, as OpenOrClose does.
  PushInt(0);
  DropBuiltinArgs(c.base, StackTop(), c.discard);
}

// Points the text style at a page and a window rectangle. A handle without a page is reported, and
// the front buffer is used in its place so the placement still goes ahead.
int console_set(TBuiltinCall& c) {
  TPage* page = FindPage(static_cast<THandle>(ArgInt(c, 0)));
  if (!page) {
    ReportScriptError("%s", Jp("console_set : ページが存在しません"));
    page = GetFrontBuffer();
  }
  TFontStyle& s = Style();
  // The page is kept as a handle, not a pointer, and becomes 0 if there is no front buffer either.
  s.page = page ? page->handle : 0;
  // The cursor starts at the window's top left corner, so console_get_x and console_get_y give 0
  // right after a console_set.
  s.window_x = s.x = ArgInt(c, 1);
  s.window_y = s.y = ArgInt(c, 2);
  s.window_w = ArgInt(c, 3);
  s.window_h = ArgInt(c, 4);
  return Done(c);
}

int console_color(TBuiltinCall& c) {
  // Colour, font and locate build a text command and run it through ExecTextCommand instead of
  // writing the style here. An absent second colour is passed on as -1.
  ExecTextCommand(FormatTextCommand('c', {ArgInt(c, 0), ArgIntOr(c, 1, -1)}), true);
  return Done(c);
}

int console_font(TBuiltinCall& c) {
  const int32_t size = ArgIntOr(c, 1, 20);
  // Width and pitch follow the size when absent: size 20 gives width 10 and pitch 25, and size 25
  // gives 12 and 31 because the divisions drop the remainder.
  const int32_t width = ArgIntOr(c, 2, size / 2);
  // The product is taken in 64 bits because size * 5 can overflow an int32_t for a large script
  // value.
  const int32_t pitch = ArgIntOr(c, 3, static_cast<int32_t>(int64_t{size} * 5 / 4));
  ExecTextCommand(FormatTextCommand('f', {size, width, pitch, ArgIntOr(c, 4, 0)}, ArgString(c, 0)), true);
  return Done(c);
}

int console_locate(TBuiltinCall& c) {
  ExecTextCommand(FormatTextCommand('l', {ArgInt(c, 0), ArgInt(c, 1)}), true);
  return Done(c);
}

// Writes absolute coordinates directly, without a text command and without a check against the
// window rectangle.
int console_set_cursor(TBuiltinCall& c) {
  Style().x = ArgInt(c, 0);
  Style().y = ArgInt(c, 1);
  return Done(c);
}

int console_clear(TBuiltinCall& c) {
  // console_clear takes no arguments, so the zero result can go on the stack at once, before the
  // command runs.
  LeaveZero(c);
  ExecTextCommand("w", true);
  return kBuiltinDone;
}

// Opening and closing fire the window events with the script's two values (absent ones 0).
int OpenOrClose(TBuiltinCall& c, bool open) {
  // Both values are copied out first because LeaveZero removes the arguments from the stack.
  const int32_t a = ArgIntOr(c, 0, 0), b = ArgIntOr(c, 1, 0);
  LeaveZero(c);
  TMessageConsole& m = Console();
  // During a replay, or when the window is already in the wanted state, no event is fired and the
  // state stays as it is. Two console_open calls in a row therefore fire a single open event.
  if (m.replay != kNoReplay || (m.window_open != 0) == open) return kBuiltinDone;
  const TEventArg args[] = {a, b};
  ScriptHost().FireEvent(open ? kEventWindowOpen : kEventWindowClose, args);
  // The flag changes after FireEvent returns, so code that runs inside that call still sees the
  // old state.
  m.window_open = open ? 1 : 0;
  return kBuiltinDone;
}

int console_open(TBuiltinCall& c) { return OpenOrClose(c, true); }
int console_close(TBuiltinCall& c) { return OpenOrClose(c, false); }

// Takes the flag by reference, which lets one body serve fields of the style and of the console
// alike.
int SetFlag(TBuiltinCall& c, int32_t& flag, int32_t value) {
  flag = value;
  return Done(c);
}

int console_nowait_on(TBuiltinCall& c) { return SetFlag(c, Style().no_wait, 1); }
int console_nowait_off(TBuiltinCall& c) { return SetFlag(c, Style().no_wait, 0); }

// Gives the cursor relative to the window origin, while console_cursor_x gives it as stored. With
// the window at x 100 and the cursor at 130 the results are 30 and 130.
int console_get_x(TBuiltinCall& c) { return ReturnInt(c, Style().x - Style().window_x); }
int console_get_y(TBuiltinCall& c) { return ReturnInt(c, Style().y - Style().window_y); }
int console_is_open(TBuiltinCall& c) { return ReturnInt(c, Console().window_open); }

int console_voice_male(TBuiltinCall& c) { return SetFlag(c, Console().voice_male, 1); }
int console_voice_skip(TBuiltinCall& c) { return SetFlag(c, Console().voice_skip, 1); }

int console_voice_count(TBuiltinCall& c) { return ReturnInt(c, Console().voice_count); }

// Entries outside the log read as empty.
const TVoiceLogEntry& Voice(TBuiltinCall& c) {
  // A static object, because the function returns a reference that must outlive the call.
  static const TVoiceLogEntry kEmpty;
  const int32_t i = ArgInt(c, 0);
  // Both ends are tested before indexing, so -1 and kVoiceLogSize itself give the empty entry.
  return i >= 0 && i < kVoiceLogSize ? Console().voices[i] : kEmpty;
}

int console_voice_name(TBuiltinCall& c) { return ReturnString(c, Voice(c).name); }
int console_voice_name2(TBuiltinCall& c) { return ReturnString(c, Voice(c).name2); }
int console_voice_top(TBuiltinCall& c) { return ReturnInt(c, Voice(c).top); }
int console_voice_height(TBuiltinCall& c) { return ReturnInt(c, Voice(c).height); }
int console_cursor_x(TBuiltinCall& c) { return ReturnInt(c, Style().x); }
int console_cursor_y(TBuiltinCall& c) { return ReturnInt(c, Style().y); }
int console_get_text(TBuiltinCall& c) { return ReturnString(c, Console().line_text); }
int console_font_size(TBuiltinCall& c) { return ReturnInt(c, Style().size); }

int console_skip_newline(TBuiltinCall& c) { return SetFlag(c, Console().skip_newline, 1); }

constexpr auto kN = TBuiltinKind::kNormal;
constexpr auto kS = TBuiltinKind::kSelfManaging;

// In the signatures, the letters after [ stand for arguments the handlers read with a default:
// console_font needs its string, and the four ints may be missing. The kSelfManaging rows are the
// handlers that call LeaveZero and place their own result.
constexpr TBuiltinRow kRows[] = {
    {0x403960f8, "console_set", kN, "iiiii", console_set},
    {0x5fdcccee, "console_color", kN, "i[i", console_color},
    {0x06b3c8ac, "console_font", kN, "s[iiii", console_font},
    {0xba81ef8d, "console_locate", kN, "ii", console_locate},
    {0xf1f8a206, "console_set_cursor", kN, "ii", console_set_cursor},
    {0xb5a1e3c9, "console_clear", kS, "", console_clear},
    {0xa2743878, "console_open", kS, "[ii", console_open},
    {0x979d1f16, "console_close", kS, "[ii", console_close},
    {0x30fa2a29, "console_nowait_on", kN, "", console_nowait_on},
    {0x5c9ed743, "console_nowait_off", kN, "", console_nowait_off},
    {0x5131e234, "console_get_x", kN, "", console_get_x},
    {0xcc3e0342, "console_get_y", kN, "", console_get_y},
    {0x5b87a41d, "console_is_open", kN, "", console_is_open},
    {0xdf9f7749, "console_voice_male", kN, "", console_voice_male},
    {0xaccf4004, "console_voice_skip", kN, "", console_voice_skip},
    {0xb0ce081a, "console_voice_count", kN, "", console_voice_count},
    {0x25d92502, "console_voice_name", kN, "i", console_voice_name},
    {0xbbf35806, "console_voice_name2", kN, "i", console_voice_name2},
    {0x507f22c6, "console_voice_top", kN, "i", console_voice_top},
    {0x824d124f, "console_voice_height", kN, "i", console_voice_height},
    {0x0e42730d, "console_cursor_x", kN, "", console_cursor_x},
    {0x934d927b, "console_cursor_y", kN, "", console_cursor_y},
    {0x05ea6e4d, "console_get_text", kN, "", console_get_text},
    {0x82fd765b, "console_font_size", kN, "", console_font_size},
    {0x0542e1b7, "console_skip_newline", kN, "", console_skip_newline},
};

}  // namespace

const TBuiltinFamily kMessageBuiltins{"message", kRows};

}  // namespace sorvin
