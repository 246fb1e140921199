// The script position and the message record of development mode: the title shows where the
// last message came from, and the texts shown since the message window was last cleared are
// kept so that key C can put them on the clipboard. Silent in product mode. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvin {

// One 8192-byte record: at most 8191 bytes of text, cut at a character boundary, so the
// clipboard never receives half a character.
class TMessageRecord {
 public:
  static constexpr size_t kCapacity = 8191;
  // Restarts the record with the position line "NAME.sns(LINE)" and a newline.
  void Begin(std::string_view name, int32_t line);
  // Appends as much of the text as fits; the rest is dropped.
  void Append(std::string_view text);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

struct TScriptPosition {
  std::string name;  // file name without folder and extension (CP932)
  int32_t line = 0;
};

// Development mode: remembers the object holding the current code and the current frame's line,
// and sets the window title to "NAME(LINE)".
void ShowScriptPosition();
const TScriptPosition& GetScriptPosition();
// Development mode: restarts the record with the remembered position, or appends to it.
void BeginMessageRecord();
void AppendMessageRecord(std::string_view text);
// Development mode: appends "\r\n\r\n" and puts the whole record on the clipboard.
void CopyMessageRecord();
const TMessageRecord& GetMessageRecord();
// Development mode: the window title becomes the text (the steps of the final release).
void ShowExecOutProgress(std::string_view text);

// Test aid: no position, an empty record.
void ResetMessageRecordForTesting();

}  // namespace sorvin
