// The voice built-in does not play by itself: its record "v<digit><name>" goes to the message
// engine, which keeps it in the text history and plays it through PlayVoiceRecord with the
// flags the scripts set for the next voice. Start-up sets the sink once the message engine
// exists; until then (null) a record plays at once, as a voice of the female kind.
#pragma once

#include <cstdint>
#include <string_view>

namespace sorvin {

using TVoiceRecordSink = void (*)(std::string_view record);
// Returns the previous sink; null restores playing at once.
TVoiceRecordSink SetVoiceRecordSink(TVoiceRecordSink sink);

// The voice built-in's record: the loop as one digit (1 for any nonzero loop, so the name in the
// history stays whole) and the name as the voice channel keeps it. Hands it to the sink.
void SendVoiceRecord(std::string_view name, int32_t loop);
// StartVoice with the record's name and loop digit; false for a record that is no voice record.
bool PlayVoiceRecord(std::string_view record, bool force, bool male, bool skip);

}  // namespace sorvin
