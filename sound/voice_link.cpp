/*
 * Packs a voice's loop flag and channel name into one string and unpacks such strings into
 * StartVoice, so a sink can carry the record between the two steps.
 */
#include "sound/voice_link.h"

#include <string>

#include "sound/sound_channels.h"
#include "sound/sound_names.h"

namespace sorvin {
namespace {

TVoiceRecordSink g_sink = nullptr;

}  // namespace

TVoiceRecordSink SetVoiceRecordSink(TVoiceRecordSink sink) {
  TVoiceRecordSink previous = g_sink;
  g_sink = sink;
  return previous;
}

void SendVoiceRecord(std::string_view name, int32_t loop) {
  const std::string record = std::string("v") + (loop != 0 ? '1' : '0') + ChannelName(name);
  if (g_sink) return g_sink(record);
  PlayVoiceRecord(record, false, false, false);
}

bool PlayVoiceRecord(std::string_view record, bool force, bool male, bool skip) {
  // A bare "v0" passes with an empty name.
  if (record.size() < 2 || record[0] != 'v' || record[1] < '0' || record[1] > '9') return false;
  StartVoice(record.substr(2), record[1] - '0', force, male, skip);
  return true;
}

}  // namespace sorvin
