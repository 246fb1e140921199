// The voice path between the message engine and the sound channels, which sit on different
// floors: the voice built-in's record goes through the message engine (it keeps it in the text
// history), and the engine plays the voices of its records on the voice channel.
#include "app/engine_builtins.h"
#include "graphics/text/message_host.h"
#include "graphics/text/text_command.h"
#include "sound/sound_channels.h"
#include "sound/voice_link.h"

namespace sorvin {
namespace {

class VoiceChannelSink : public MessageVoiceSink {
 public:
  void StartVoice(std::string_view name, int32_t loop, bool force, bool male, bool skip) override {
    sorvin::StartVoice(name, loop, force, male, skip);
  }
};

void RecordThroughMessageEngine(std::string_view record) { ExecTextCommand(record, false); }

}  // namespace

void InstallVoiceLinks() {
  static VoiceChannelSink sink;
  SetMessageVoiceSink(&sink);
  SetVoiceRecordSink(RecordThroughMessageEngine);
}

}  // namespace sorvin
