#include "graphics/text/history_replay.h"

#include "graphics/text/history.h"
#include "graphics/text/message_console.h"
#include "graphics/text/message_host.h"
#include "graphics/text/message_layout.h"
#include "graphics/text/text_command.h"
#include "platform/sjis.h"

namespace sorvin {
namespace {

void AppendBounded(std::string& to, std::string_view text) {
  const size_t room = kMaxVoiceNameBytes - std::min(to.size(), kMaxVoiceNameBytes);
  to.append(text.substr(0, sjis::CutLength(text, room)));
}

// The name of a voice record goes to the entry being filled: the open one before the count,
// or the one at the count.
void LogVoice(TMessageConsole& m, std::string_view record) {
  if (m.voice_count >= kVoiceLogSize) return;
  const std::string_view name = record.size() > 2 ? record.substr(2) : std::string_view{};
  int32_t k = m.voice_count;
  if (k > 0 && m.voices[k - 1].open) --k;
  TVoiceLogEntry& e = m.voices[k];
  if (e.name.empty()) {
    AppendBounded(e.name, name);
  } else if (e.name2.empty()) {
    AppendBounded(e.name2, name);
  } else {
    AppendBounded(e.name2, ",");
    AppendBounded(e.name2, name);
  }
}

bool EndReplay(TMessageConsole& m, int32_t& position_word) {
  if (m.voice_count > 0) {
    TVoiceLogEntry& e = m.voices[m.voice_count - 1];
    if (e.height == 0) e.height = m.style.y + m.style.pitch - e.top;
  }
  position_word = 0;
  m.style.no_wait = 0;
  m.replay = kNoReplay;
  return true;
}

}  // namespace

bool RunReplayStep(int32_t& position_word, int32_t argument, int32_t call_length) {
  TMessageConsole& m = Console();
  const THistoryBuffer& h = GetHistoryBuffer();
  if (m.pending_live && RunMessageStep(call_length) == 1) return false;
  const bool first = position_word == 0;
  if (first) {
    m.replay = kReplayFromPosition;
    m.p_seen = 0;
    if (argument == -1) {
      m.replay = kReplayLastPage;
      m.unit_mode = kUnitPage;
      position_word = LastHistoryUnitStart(h, kUnitPage);
    } else {
      position_word = ClampHistoryPosition(argument);
    }
  }
  THistoryRecord r;
  if (position_word >= kHistoryBytes || !ReadHistoryRecord(h, position_word, r))
    return EndReplay(m, position_word);
  const std::string_view text = r.text;
  const int32_t next = position_word + r.length;
  // The call steps back before any record fires an event: the handlers' frames open above it.
  if (!r.command) {
    position_word = next;
    ScriptHost().Rewind(call_length);
    m.pending.clear();
    m.pending_live = true;
    AppendPendingText(text);
    if (first) ExecTextCommand("w", false);
    return false;
  }
  const char kind = text.empty() ? '\0' : text[0];
  // In block mode a block also begins at a "\n" once a "\p" has been passed.
  const bool block_start = m.unit_mode == kUnitBlock && kind == 'n';
  if ((kind == 'w' && !first) || (block_start && !first && m.p_seen)) return EndReplay(m, position_word);
  position_word = next;
  ScriptHost().Rewind(call_length);
  if (block_start && first) {
    ExecTextCommand("w", false);
  } else if (kind == 'p') {
    m.p_seen = 1;
  } else if (kind == 'v') {
    LogVoice(m, text);
    if (!m.style.no_wait) ExecTextCommand(text, false);
  } else if (kind != 'c') {
    ExecTextCommand(text, false);
    if (first && kind != 'w') ExecTextCommand("w", false);
  }
  return false;
}

}  // namespace sorvin
