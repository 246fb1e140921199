/*
 * Shows a message in small steps: a step that has work left moves the script back so that it runs
 * again, and fires at most one event, whose handlers thus run between the lines. The checks go
 * from logging through window opening, speaker name, page overflow and skipping to breaking and
 * drawing, and from the window check on, the first that applies ends the step. Pending text,
 * cursor, indent and logged position carry over in the console.
 */
#include "graphics/text/message_layout.h"

#include <string>
#include <vector>

#include "graphics/pages/page_clip.h"
#include "graphics/pages/page_store.h"
#include "graphics/text/history.h"
#include "graphics/text/kinsoku.h"
#include "graphics/text/line_breaker.h"
#include "graphics/text/message_console.h"
#include "graphics/text/message_host.h"
#include "graphics/text/text_render.h"
#include "host/settings_env.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "vm/events/event_codes.h"

namespace sorvin {
namespace {

constexpr std::string_view kOpenQuote = "\x81\x75", kCloseQuote = "\x81\x76";
constexpr std::string_view kIdeoSpace = "\x81\x40", kDash = "\x81\x7C";

// What the name pop-up's bracket rules found in this execution's text.
struct TQuoteFlags {
  // The rules delete quote marks from the text, so open and close tell FinishLine about marks it
  // can no longer find; bracket makes the line breaker treat parentheses like quotes.
  bool open = false, close = false, bracket = false;
};

bool Contains(std::string_view text, std::string_view c) { return sjis::Find(text, c) != sjis::npos; }

// Replaces the first whole occurrence of `what` by `with`; false when there is none.
bool ReplaceFirst(std::string& text, std::string_view what, std::string_view with) {
  const size_t at = sjis::Find(text, what);
  if (at == sjis::npos) return false;
  text.replace(at, what.size(), with);
  return true;
}

void Fire(uint32_t code, std::vector<TEventArg> args = {}) { ScriptHost().FireEvent(code, args); }

void StripLeading(std::string& text, std::string_view c) {
  size_t n = 0;
  while (text.compare(n, c.size(), c) == 0) n += c.size();
  text.erase(0, n);
}

TQuoteFlags ApplyBracketRules(std::string& t, int32_t replay) {
  TQuoteFlags q;
  // The inner bracket survives and the quote around it goes: 81 75 81 69 becomes 81 69. The
  // closing pairs below mirror this by keeping their first character.
  for (std::string_view pair : {"\x81\x75\x81\x69", "\x81\x75\x81\x77"})  // 「（ 「『
    if (ReplaceFirst(t, pair, pair.substr(2))) q.open = q.bracket = true;
  for (std::string_view pair : {"\x81\x6A\x81\x76", "\x81\x78\x81\x76"})  // ）」 』」
    if (ReplaceFirst(t, pair, pair.substr(0, 2))) q.close = q.bracket = true;
  const std::string open_pair = std::string(kOpenQuote) + std::string(kOpenQuote);
  // A doubled opening quote becomes a dash in a replay from a given position; live text and the
  // last-page replay lose it entirely.
  if (ReplaceFirst(t, open_pair, replay == kReplayFromPosition ? kDash : std::string_view{})) q.open = true;
  if (ReplaceFirst(t, std::string(kCloseQuote) + std::string(kCloseQuote), {})) q.close = true;
  return q;
}

void AppendLineText(TMessageConsole& m, std::string_view line) {
  const size_t room = kMaxPendingBytes - std::min(m.line_text.size(), kMaxPendingBytes);
  m.line_text.append(line.substr(0, sjis::CutLength(line, room)));
}

// An entry is counted only if a voice record has already named it. Without a name it stays at the
// count, marked open, and the next quote uses the same slot.
void OpenVoiceEntry(TMessageConsole& m) {
  if (m.voice_count >= kVoiceLogSize) return;
  TVoiceLogEntry& e = m.voices[m.voice_count];
  e.open = 1;
  if (!e.name.empty()) {
    e.top = m.style.y;
    ++m.voice_count;
  }
}

void CloseVoiceEntry(TMessageConsole& m) {
  if (m.voice_count <= 0) return;
  TVoiceLogEntry& e = m.voices[m.voice_count - 1];
  e.open = 0;
  // Runs before the cursor moves down, so the current line is included: top 400, y 430 and pitch
  // 30 give 60, two lines. A height already set is kept.
  if (e.height == 0) e.height = m.style.y + m.style.pitch - e.top;
}

// Only page 0 falls back to the front buffer; another number without a page gives null.
TPage* TargetPage(const TFontStyle& s) {
  TPage* page = FindPage(s.page);
  return page || s.page != 0 ? page : GetFrontBuffer();
}

// Step 11 for a line with characters: drawn, the cursor moved, the line event fired.
int32_t FinishLine(TMessageConsole& m, std::string_view line, const TQuoteFlags& q, int32_t rewind) {
  TFontStyle& s = m.style;
  // Only a line with more text after it is stretched to the window's right edge; the last line
  // keeps its own width.
  if (!m.pending.empty() && s.line_fill) SetTextWidthOverride(s.window_x + s.window_w - s.x);
  if (m.first_line && m.suppress == 0) AppendLineText(m, line);
  if (Contains(line, kOpenQuote) || q.open) OpenVoiceEntry(m);
  TPage* page = TargetPage(s);
  TPageRect rect{s.x, s.y, 0, 0};
  const int32_t width = DrawTextLine(s, page, line, &rect, true);
  if (Contains(line, kCloseQuote) || (q.close && m.pending.empty())) CloseVoiceEntry(m);
  // After the last line the cursor stays behind the text, so a following message continues on the
  // same line. The step still rewinds, letting the line event's handlers run before the next pass
  // returns 0.
  if (m.pending.empty()) {
    ReleasePendingText();
    s.x += width;
    m.logged_position = 0;
  } else {
    s.x = s.window_x + s.indent;
    s.y += s.pitch;
    m.first_line = 0;
  }
  ScriptHost().Rewind(rewind);
  Fire(kEventLineDrawn,
       {static_cast<int32_t>(page ? page->handle : s.page), rect.x, rect.y, rect.w, rect.h, s.no_wait});
  return 1;
}

int32_t EmptyLine(TMessageConsole& m, bool unread, int32_t rewind) {
  ScriptHost().Rewind(rewind);
  m.style.x = m.style.window_x + m.style.indent;
  m.style.y += m.style.pitch;
  m.first_line = 0;
  if (unread) Fire(kEventLineSkipped);
  return 1;
}

}  // namespace

int32_t RunMessageStep(int32_t rewind) {
  TMessageConsole& m = Console();
  MessageScriptHost& host = ScriptHost();
  TFontStyle& s = m.style;
  if (!m.pending_live) return 0;
  if (m.pending.empty()) {
    ReleasePendingText();
    return 0;
  }
  const intptr_t position = host.CodePosition();
  // The position stays the same over the rewinds, so a message of several lines is logged once.
  if (position != m.logged_position) {
    if (HistoryLogging()) {
      // A text record may not begin with the command mark; the full-width form looks the same.
      const bool marked = m.pending[0] == '\\';
      AppendHistoryText(GetHistoryBuffer(), marked ? "\x81\x5F" + m.pending.substr(1) : m.pending);
    }
    m.logged_position = position;
  }
  if (!m.window_open && m.replay == kNoReplay) {
    // Rewind acts on the current frame, so it has to come before Fire, which opens the handlers'
    // frames above it. The other steps keep the same order.
    host.Rewind(rewind);
    Fire(kEventWindowOpen, {0, 0});
    m.window_open = 1;
    return 1;
  }
  // The dash 81 7C has the byte of '|' as its second byte, so a plain byte replacement would
  // damage it. The history was written above and keeps the '|'.
  m.pending = sjis::ReplaceChar(m.pending, '|', ' ');
  if (Contains(m.pending, kOpenQuote)) m.in_quote = 1;
  if (Contains(m.pending, kCloseQuote)) m.in_quote = 0;

  TQuoteFlags quotes;
  if (GetNamePopupSetting()) {
    const size_t at = sjis::Find(m.pending, kOpenQuote);
    // Text before the first opening quote is the speaker's name. Once it is erased the quote
    // stands at 0, so the next pass goes on to the layout.
    if (at != sjis::npos && at > 0) {
      host.Rewind(rewind);
      std::string name = m.pending.substr(0, at);
      m.pending.erase(0, at);
      Fire(kEventSpeakerName, {std::move(name)});
      return 1;
    }
    quotes = ApplyBracketRules(m.pending, m.replay);
  }

  // A page that cannot hold even its first line is drawn on anyway rather than cleared for ever.
  const bool at_origin = s.x == s.window_x && s.y == s.window_y;
  // A line fits while its full character height is inside: with window_y 400, window_h 120 and
  // size 24 the limit is 496, so y 490 is drawn and y 520 starts a new page.
  if (!at_origin && int64_t{s.y} > int64_t{s.window_y} + s.window_h - s.size) {
    const bool forced = host.IsForcedSkip();
    if (!forced) host.ReportError(Jp("message : ページからはみ出しました"));
    s.x = s.window_x;
    s.y = s.window_y;
    s.indent = 0;
    host.Rewind(rewind);
    if (!forced) RecordSink().ShowScriptPosition();
    Fire(kEventNewPage);
    return 1;
  }
  if (host.IsForcedSkip()) {
    // The rewind leads to one more pass, which finds no text, frees the slot and returns 0.
    m.pending.clear();
    return EmptyLine(m, !host.IsLineRead(), rewind);
  }

  const bool space_indent = GetSpaceIndentSetting() != 0;
  if (space_indent && s.indent != 0 && s.x == s.window_x + s.indent) {
    // Leading spaces would push a continued line to the right of the hanging indent. Three passes
    // remove wide spaces, then narrow ones, then wide ones again.
    StripLeading(m.pending, kIdeoSpace);
    StripLeading(m.pending, " ");
    StripLeading(m.pending, kIdeoSpace);
  }

  const TLineBreakRules rules{GetKinsokuTypeSetting(),  s.width,        space_indent,
                              GetIndentOffsetSetting(), quotes.bracket, &KinsokuLists()};
  const int64_t avail = int64_t{s.window_x} + s.window_w - s.x;
  const bool at_line_start = s.x == s.window_x + s.indent;
  const TLineBreak cut = BreakLine(m.pending, SaturateInt32(avail), at_line_start, s.indent, rules,
                                   [&s](uint32_t code) { return LayoutCharWidth(s, code); });
  s.indent = cut.indent;
  // Nothing was taken because stripping emptied the text or the rest of this line has no room.
  // EmptyLine puts the cursor at the indent, where the breaker takes at least one character of any
  // remaining text, so this cannot repeat for ever.
  if (cut.bytes == 0) return EmptyLine(m, false, rewind);
  const std::string line = m.pending.substr(0, cut.bytes);
  m.pending.erase(0, cut.bytes);
  return FinishLine(m, line, quotes, rewind);
}

}  // namespace sorvin
