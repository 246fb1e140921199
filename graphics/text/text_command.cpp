// Executing text command records, and OP_CTRL, which builds them from the stack.
#include "graphics/text/text_command.h"

#include <cstdio>
#include <vector>

#include "graphics/text/active_glyph_cache.h"
#include "graphics/text/history.h"
#include "graphics/text/message_console.h"
#include "graphics/text/message_host.h"
#include "graphics/text/text_render.h"
#include "host/settings_env.h"
#include "vm/events/event_codes.h"

namespace sorvin {
namespace {

// A 'g' field with this value is left out of the event's arguments, so later ones move up: 5, -99,
// 7 goes out as 5, 7. A field the record lacks reads 0 and is still passed.
constexpr int32_t kOmittedArg = -99;

void Fire(uint32_t code, std::vector<TEventArg> args = {}) { ScriptHost().FireEvent(code, args); }

void NewLine(TMessageConsole& m) {
  m.style.x = m.style.window_x + m.style.indent;
  m.style.y += m.style.pitch;
  m.first_line = 0;
  Fire(kEventNewLine);
  RecordSink().AppendMessageRecord("\r\n");
}

// The record holds size, width, pitch and fill, then the face; an empty face keeps the current
// one. A -1 asks for a derived value: size 24 gives width 12, pitch 30 and fill 0. The pitch is
// worked out in 64 bits because size times five could overflow.
void SetFont(TFontStyle& s, std::string_view record) {
  const std::string_view face = TextCommandTail(record, 4);
  if (!face.empty()) SetStyleFace(s, face);
  s.size = TextCommandField(record, 0);
  const int32_t width = TextCommandField(record, 1), pitch = TextCommandField(record, 2),
                fill = TextCommandField(record, 3);
  s.width = width == -1 ? s.size / 2 : width;
  s.pitch = pitch == -1 ? static_cast<int32_t>(int64_t{s.size} * 5 / 4) : pitch;
  s.line_fill = fill == -1 ? 0 : fill;
  // Comes last because the match is tested against the finished style; SelectTextFont later
  // returns this stored flag without testing again.
  s.match = GlyphCacheMatches(s, DrawingFactor());
}

// Byte 1 is the loop digit and the name starts at byte 2, so "v0abc" gives loop 0 and "abc". A
// byte 1 that is no digit is still skipped and gives loop 0. Both voice flags are reset even when
// there is no sink.
void StartRecordedVoice(TMessageConsole& m, std::string_view record, bool from_script) {
  const int32_t loop = record.size() > 1 && record[1] >= '0' && record[1] <= '9' ? record[1] - '0' : 0;
  const std::string_view name = record.size() > 2 ? record.substr(2) : std::string_view{};
  if (MessageVoiceSink* voice = VoiceSink())
    voice->StartVoice(name, loop, from_script, m.voice_male != 0, m.voice_skip != 0);
  m.voice_male = 0;
  m.voice_skip = GetVoiceSkipDefSetting();
}

void ClearWindow(TMessageConsole& m) {
  m.voices = {};
  m.voice_count = 0;
  TFontStyle& s = m.style;
  s.no_wait = 0;
  s.speed = -1;
  s.indent = 0;
  s.x = s.window_x;
  s.y = s.window_y;
  Fire(kEventNewPage);
  m.first_line = 1;
  m.line_text.clear();
  RecordSink().BeginMessageRecord();
}

void Execute(TMessageConsole& m, std::string_view r, bool from_script) {
  TFontStyle& s = m.style;
  switch (r[0]) {
    case 'c':
      s.colour = static_cast<uint32_t>(TextCommandField(r, 0));
      s.decoration = static_cast<uint32_t>(TextCommandField(r, 1));
      break;
    case 'f':
      SetFont(s, r);
      break;
    case 'g': {
      std::vector<TEventArg> args;
      for (int k = 0; k < 6; ++k)
        if (int32_t v = TextCommandField(r, k); v != kOmittedArg) args.emplace_back(v);
      Fire(kEventRecordG, std::move(args));
      break;
    }
    case 'l':
      s.x = TextCommandField(r, 0);
      s.y = TextCommandField(r, 1);
      break;
    case 'n':
    case 'N':
      NewLine(m);
      break;
    case 'o':
      // There is one saved pen: a second 'o' overwrites it, and 'r' leaves it in place, so it can
      // be restored repeatedly.
      m.saved_x = s.x;
      m.saved_y = s.y;
      s.x += TextCommandField(r, 0);
      s.y += TextCommandField(r, 1);
      break;
    case 'p':
      s.no_wait = 0;
      s.speed = -1;
      RecordSink().ShowScriptPosition();
      Fire(kEventPageEnd);
      break;
    case 'r':
      s.x = m.saved_x;
      s.y = m.saved_y;
      break;
    case 's':
      s.speed = TextCommandField(r, 0);
      break;
    case 't':
      if (!s.no_wait) ScriptHost().WaitFor(TextCommandField(r, 0));
      break;
    case 'v':
      StartRecordedVoice(m, r, from_script);
      break;
    case 'w':
      ClearWindow(m);
      break;
    case 'x':
      Fire(kEventRecordX, {std::string(r.substr(1))});
      break;
    case 'z':
      s.no_wait = 1;
      break;
    default:
      break;
  }
}

}  // namespace

void ExecTextCommand(std::string_view record, bool from_script) {
  TMessageConsole& m = Console();
  // The skip flag lasts for one call: it is read and cleared before the early returns, so even an
  // empty record uses it up. Records dropped here, from a script during a replay or as a skipped
  // newline at the window's corner, are neither logged nor executed.
  const bool skip_newline = m.skip_newline != 0;
  m.skip_newline = 0;
  record = record.substr(0, record.find('\0'));
  if (record.empty()) return;
  if (m.replay != kNoReplay && from_script) return;
  if (record[0] == 'n' && skip_newline && m.style.x == m.style.window_x && m.style.y == m.style.window_y)
    return;
  if (HistoryLogging()) AppendHistoryCommand(GetHistoryBuffer(), record);
  Execute(m, record, from_script);
}

// Must agree with the positions ExecTextControl reads: a wrong count would leave values on the
// stack or take too many.
int32_t TextControlValueCount(std::string_view code) {
  if (code.empty()) return 0;
  switch (code[0]) {
    case 'c':
    case 'l':
    case 'o':
      return 2;
    case 'f':
      return 5;
    case 'g':
      return 6;
    case 's':
    case 't':
    case 'x':
    case 'd':
      return 1;
    default:
      return 0;
  }
}

void ExecTextControl(std::string_view code, const TControlValue* values, int32_t count) {
  code = code.substr(0, std::min(code.find('\0'), kMaxControlBytes));
  if (code.empty()) return;
  // Position p counts from the top of the stack (1 = top); a missing value reads as 0.
  auto at = [&](int32_t p) -> const TControlValue& {
    // Static, because a reference to it is returned. Its kind is kInt, so 'd' with no value prints
    // 0.
    static const TControlValue kNone;
    return p >= 1 && p <= count ? values[p - 1] : kNone;
  };
  auto i = [&](int32_t p) { return at(p).i; };
  switch (code[0]) {
    case 'c':
      // The first field lies deepest on the stack: colour at 2, decoration at 1.
      return ExecTextCommand(FormatTextCommand('c', {i(2), i(1)}), true);
    case 'f':
      // The face lies between pitch and fill on the stack but goes last in the record, behind the
      // fixed-width fields.
      return ExecTextCommand(FormatTextCommand('f', {i(5), i(4), i(3), i(1)}, at(2).s), true);
    case 'g':
      return ExecTextCommand(FormatTextCommand('g', {i(6), i(5), i(4), i(3), i(2), i(1)}), true);
    case 'l':
    case 'o':
      return ExecTextCommand(FormatTextCommand(code[0], {i(2), i(1)}), true);
    case 's':
    case 't':
      return ExecTextCommand(FormatTextCommand(code[0], {i(1)}), true);
    case 'x':
      return ExecTextCommand(FormatTextCommand('x', {}, at(1).s), true);
    case 'd': {
      const TControlValue& v = at(1);
      if (v.kind == TControlValue::kInt) {
        AppendMessageText(std::to_string(v.i));
      } else if (v.kind == TControlValue::kFloat) {
        char text[64];
        std::snprintf(text, sizeof text, "%f", static_cast<double>(v.f));
        AppendMessageText(text);
      } else if (v.kind == TControlValue::kString) {
        AppendMessageText(v.s);
      }
      return;
    }
    case 'n':
      // Inside a quote the capital form is used, which the skipped-newline test in ExecTextCommand
      // does not match, so that test cannot drop it.
      return ExecTextCommand(Console().in_quote ? "N" : "n", true);
    default:
      return ExecTextCommand(FormatTextCommand(code[0], {}, code.substr(1)), true);
  }
}

}  // namespace sorvin
