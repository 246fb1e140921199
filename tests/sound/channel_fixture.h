// The sound built-ins called through the dispatcher on virtual time: the real stream layer and
// mixer, a data set of tiny WAV files, every option on at full volume, script errors recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "host/settings_options.h"
#include "platform/text_encoding.h"
#include "sound/builtins/builtin_families.h"
#include "sound/sound_channels.h"
#include "sound/stream_list.h"
#include "sound/voice_link.h"
#include "tests/sound/sound_files.h"
#include "tests/sound/sound_fixture.h"
#include "vm/dispatch/builtin_dispatch.h"
#include "vm/errors/script_error.h"
#include "vm/exec/exec_context.h"
#include "vm/exec/run_mode.h"
#include "vm/exec/skip_modes.h"
#include "vm/exec/vm_clock.h"
#include "vm/values/value_stack.h"

namespace sorvin::test {

// 16-bit stereo 44100 Hz of a tone.
inline std::string ToneWav(uint32_t ms, double hz = 440) {
  return PcmWav(2, 44100, 16, Bytes(Tone(2, 44100, static_cast<int>(44100 * ms / 1000), hz)));
}

using SoundArg = std::variant<int32_t, std::string>;

class ChannelTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    errors().clear();
    previous_sink_ = SetScriptErrorSink([](const std::string& t) { errors().push_back(t); });
    SetRunMode(0);
    InitValueStack(stack_);
    SetExecContext(TExecContext{&stack_, nullptr, &base_, &top_, &code_position_});
    ClearBuiltinRegistry();
    for (const TBuiltinFamily* f :
         {&kMusicBuiltins, &kVoiceBuiltins, &kEffectBuiltins, &kSoundBankBuiltins}) {
      ASSERT_TRUE(RegisterBuiltinFamily(*f));
      ASSERT_TRUE(CheckBuiltinFamily(*f).empty()) << f->name;
    }
    ResetSoundChannelsForTesting();
    TUserOptions& o = UserOptions();
    o.music_volume = o.voice_volume = o.sound_volume = 1000;
    o.play_music = o.play_sound = o.talk_male = o.talk_female = 1;
    TStartupValues v;
    v.reprot_no_voice = 1;
    v.log_no_voice = 0;
    SetStartupValues(v);
    SetSkipMode(0);
    ResetVmClock();
    SampleVmClock();
  }
  void TearDown() override {
    SetVoiceRecordSink(nullptr);
    ResetSoundChannelsForTesting();
    SetSkipMode(0);
    ResetSettingsOptionsForTesting();
    ClearBuiltinRegistry();
    FreeValueStack(stack_, top_);
    SetExecContext(TExecContext{});
    SetScriptErrorSink(previous_sink_);
    SetRunMode(-2);
    SoundTest::TearDown();
  }

  // Files of the data set, then the device up.
  void Files(std::initializer_list<std::pair<std::string, std::string>> files) {
    for (const auto& [name, bytes] : files) AddFile(name, bytes);
    Mount();
    StartDevice();
  }

  // One run of the built-in; waiting is true when it asked to run again (no result then).
  struct TRun {
    bool waiting = false;
    int32_t i = 0;
    std::string s;
  };
  TRun Run(uint32_t id, std::vector<SoundArg> args) {
    for (auto it = args.rbegin(); it != args.rend(); ++it) {
      if (auto* i = std::get_if<int32_t>(&*it)) {
        PushInt(*i);
      } else {
        PushString(std::get<std::string>(*it));
      }
    }
    TRun r;
    r.waiting = DispatchBuiltin(id, static_cast<int32_t>(args.size()), false, &wait_until_, &wait_aux_);
    if (r.waiting) {
      for (size_t k = 0; k < args.size(); ++k) PopValue();
      return r;
    }
    const TValue* v = TopValue();
    if (v->type == kTypeString) {
      r.s = std::string(v->str->view());
    } else {
      r.i = v->i;
    }
    PopValue();
    for (size_t k = 0; k < args.size(); ++k) PopValue();
    return r;
  }
  int32_t Call(uint32_t id, std::vector<SoundArg> args = {}) { return Run(id, std::move(args)).i; }
  std::string CallString(uint32_t id, std::vector<SoundArg> args = {}) { return Run(id, std::move(args)).s; }
  // Runs a waiting built-in once per 10 ms of virtual time until it gives its result; the time.
  uint32_t WaitFor(uint32_t id, std::vector<SoundArg> args = {}, uint32_t limit = 20000) {
    uint32_t t = 0;
    while (Run(id, args).waiting && t < limit) {
      Tick(10);
      t += 10;
    }
    return t;
  }
  // Virtual time for the device, the streams and the VM clock.
  void Tick(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 10) {
      Play(10);
      SampleVmClock();
    }
  }

  // The stream's volume as the layer holds it; -1 when there is none.
  static int32_t StreamVolume(uint32_t id) {
    std::lock_guard<std::recursive_mutex> lock(StreamListLock());
    const TSoundStream* s = FindStream(id);
    return s ? s->volume : -1;
  }
  static std::string StreamFile(uint32_t id) {
    std::lock_guard<std::recursive_mutex> lock(StreamListLock());
    const TSoundStream* s = FindStream(id);
    return s ? s->file_name : "";
  }
  std::string LastError() const { return errors().empty() ? "" : Cp932ToUtf8Lossy(errors().back()); }
  static std::vector<std::string>& errors() {
    static std::vector<std::string> e;
    return e;
  }

  TSoundChannels& ch() { return SoundChannels(); }

  int32_t wait_until_ = 0, wait_aux_ = 0;

 private:
  TValueStack stack_;
  int32_t base_ = 1, top_ = 1;
  uint8_t* code_position_ = nullptr;
  ScriptErrorSink previous_sink_ = nullptr;
};

}  // namespace sorvin::test
