// What the message engine reaches above itself: the running script (code position, events,
// errors, skip and read state, the frame's wait word), the voice channel and the developer's
// message record. The script side is installed by the built-in library, the voice by the sound
// layer, the record by the developer aids; until then each answers neutrally.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace sorvin {

// One value handed to an event's handlers.
using TEventArg = std::variant<int32_t, std::string>;

class MessageScriptHost {
 public:
  virtual ~MessageScriptHost() = default;
  // Moves the current frame's code position back, so the instruction (or call) runs again.
  virtual void Rewind(int32_t bytes) {}
  // Identifies the instruction running now; 0 when no script runs.
  virtual intptr_t CodePosition() { return 0; }
  // Enters the handlers of the code with the values, the first on top of the stack.
  virtual void FireEvent(uint32_t code, std::span<const TEventArg> args) {}
  // The engine's script-error report (the text is CP932 and shown as is).
  virtual void ReportError(std::string_view text) {}
  virtual bool IsForcedSkip() { return false; }
  virtual bool IsLineRead() { return true; }
  // The current frame's wait-until word becomes the VM clock + ms.
  virtual void WaitFor(int32_t ms) {}
};

// The voice channel plays the voice of a "v" record.
class MessageVoiceSink {
 public:
  virtual ~MessageVoiceSink() = default;
  virtual void StartVoice(std::string_view name, int32_t loop, bool force, bool male, bool skip) = 0;
};

// The developer's message record and script position (development mode only).
class MessageRecordSink {
 public:
  virtual ~MessageRecordSink() = default;
  virtual void AppendMessageRecord(std::string_view text) {}
  virtual void BeginMessageRecord() {}
  virtual void ShowScriptPosition() {}
};

// Each returns the previous one; null restores the neutral answers. Not owned.
MessageScriptHost* SetMessageScriptHost(MessageScriptHost* host);
MessageVoiceSink* SetMessageVoiceSink(MessageVoiceSink* sink);
MessageRecordSink* SetMessageRecordSink(MessageRecordSink* sink);
MessageScriptHost& ScriptHost();
MessageRecordSink& RecordSink();
// Null when no voice channel is installed.
MessageVoiceSink* VoiceSink();

}  // namespace sorvin
