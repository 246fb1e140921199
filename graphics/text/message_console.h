// The one message window: its style and cursor, the pending text of the message being shown,
// the voice log filled by replays, and the replay and logging state of the text history.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/text/font_style.h"

namespace sorvin {

// The pending text of one message, and the current line text, hold at most this many bytes.
constexpr size_t kMaxPendingBytes = 1023;
constexpr int32_t kVoiceLogSize = 20;
constexpr size_t kMaxVoiceNameBytes = 259;

struct TVoiceLogEntry {
  int32_t top = 0;
  int32_t height = 0;
  int32_t open = 0;
  std::string name;   // at most kMaxVoiceNameBytes
  std::string name2;  // further names appended after ","; at most kMaxVoiceNameBytes
};

enum THistoryUnitMode : int32_t { kUnitBlock = 0, kUnitPage = 1 };
enum TReplayKind : int32_t { kNoReplay = 0, kReplayFromPosition = 1, kReplayLastPage = -1 };

struct TMessageConsole {
  TFontStyle style;
  int32_t window_open = 0;
  int32_t in_quote = 0;
  int32_t skip_newline = 0;
  int32_t saved_x = 0, saved_y = 0;
  int32_t voice_male = 0, voice_skip = 0;
  bool pending_live = false;  // a message is being shown (its slot is taken)
  std::string pending;
  intptr_t logged_position = 0;
  int32_t first_line = 0;
  std::string line_text;
  std::array<TVoiceLogEntry, kVoiceLogSize> voices;
  int32_t voice_count = 0;
  int32_t replay = kNoReplay;
  int32_t unit_mode = kUnitPage;
  int32_t suppress = 0;
  int32_t p_seen = 0;
};

TMessageConsole& Console();

// True while records reach the history: no replay runs and nothing suppresses it.
bool HistoryLogging();

// Appends to the pending text (taking the slot when there is none), cut at a character
// boundary at kMaxPendingBytes; false when something was cut off.
bool AppendPendingText(std::string_view text);
void ReleasePendingText();

// OP_TEXT: the text joins the pending text and the developer's message record.
void AppendMessageText(std::string_view text);

// Before every run and load: the pending text, the coverage page, the new-line skip, the
// window flag and the suppress count go; the next voice's skip flag takes VOICESKIPDEF. The
// style, cursor and window stay.
void ResetMessageState();
// Every field back to its start value (tests).
void ResetMessageConsoleForTesting();

int32_t IsMessageWindowOpen();
int32_t GetTextSpeedOverride();

}  // namespace sorvin
