/*
 * Holds the single console object that the message code shares and manages its pending text. Text
 * enters through the append functions, which cap its length; the live flag, not the length, tells
 * whether a message is under way.
 */
#include "graphics/text/message_console.h"

#include "graphics/text/message_host.h"
#include "graphics/text/text_render.h"
#include "host/settings_env.h"
#include "platform/sjis.h"
#include "platform/text_encoding.h"

namespace sorvin {
namespace {

TMessageConsole g_console;

}  // namespace

TMessageConsole& Console() { return g_console; }

bool HistoryLogging() { return g_console.replay == kNoReplay && g_console.suppress == 0; }

bool AppendPendingText(std::string_view text) {
  TMessageConsole& m = g_console;
  if (!m.pending_live) {
    m.pending.clear();
    m.pending_live = true;
  }
  text = text.substr(0, text.find('\0'));
  // The min keeps the unsigned subtraction from wrapping. With 1020 bytes pending, 3 are left, so
  // one two-byte character goes in and a second is cut off.
  const size_t room = kMaxPendingBytes - std::min(m.pending.size(), kMaxPendingBytes);
  const size_t n = sjis::CutLength(text, room);
  m.pending.append(text.substr(0, n));
  return n == text.size();
}

void ReleasePendingText() {
  g_console.pending_live = false;
  g_console.pending.clear();
}

void AppendMessageText(std::string_view text) {
  if (!AppendPendingText(text))
    ScriptHost().ReportError(Jp("message : 文章が長すぎるため1023バイトで切りました"));
  // The record gets the text up to its first NUL even when the pending text was cut.
  RecordSink().AppendMessageRecord(text.substr(0, text.find('\0')));
}

void ResetMessageState() {
  TMessageConsole& m = g_console;
  ReleasePendingText();
  // With 0 here, the next run's first message counts as a new position even if it stands where the
  // last run stopped.
  m.logged_position = 0;
  ReleaseTextRenderState();
  m.skip_newline = 0;
  m.window_open = 0;
  m.suppress = 0;
  // A run that ended inside a replay must not leave the next one ignoring its records.
  m.replay = kNoReplay;
  m.p_seen = 0;
  m.voice_skip = GetVoiceSkipDefSetting();
}

void ResetMessageConsoleForTesting() { g_console = TMessageConsole{}; }

int32_t IsMessageWindowOpen() { return g_console.window_open; }
int32_t GetTextSpeedOverride() { return g_console.style.speed; }

}  // namespace sorvin
