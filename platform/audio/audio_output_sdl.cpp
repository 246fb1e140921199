/*
 * Plays a mixer through SDL's default audio device. Open reports the granted format, from which
 * the caller can build a matching mixer; Start hands that mixer over, and SDL's audio thread then
 * calls Pull for each block until Close. The mixer's channel count must equal the granted one,
 * because Pull derives the frame count from it.
 */
#include <SDL.h>

#include "platform/audio/audio_output.h"

namespace sorvin {
namespace {

class SdlAudioOutput : public AudioOutput {
 public:
  bool Open(const TAudioOutputFormat& want, TAudioOutputFormat* have, std::string* why) override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (why) *why = SDL_GetError();
      return false;
    }
    SDL_AudioSpec w{}, h{};
    w.freq = want.rate;
    w.format = AUDIO_S16SYS;
    w.channels = static_cast<Uint8>(want.channels);
    w.samples = 1024;
    w.callback = Pull;
    w.userdata = this;
    // SDL converts to the hardware's channels itself; the mixer runs at the rate it grants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &w, &h, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
      if (why) *why = SDL_GetError();
      // Undoes the successful init above; Close does so for a device that did open.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    have->rate = h.freq;
    have->channels = h.channels;
    return true;
  }

  void Start(AudioMixer* mixer) override {
    // The lock keeps the callback from running while the pointer changes. SDL opens devices
    // paused, so the unpause comes last.
    SDL_LockAudioDevice(device_);
    mixer_ = mixer;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
  }

  void Close() override {
    if (device_ == 0) return;
    // Must come before mixer_ is cleared, since Pull reads that pointer more than once.
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    mixer_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

 private:
  static void Pull(void* self, Uint8* stream, int len) {
    auto* o = static_cast<SdlAudioOutput*>(self);
    if (!o->mixer_) {
      SDL_memset(stream, 0, static_cast<size_t>(len));
      return;
    }
    // Two bytes per sample: 4096 bytes of stereo are 1024 frames.
    const uint32_t frame = 2u * static_cast<uint32_t>(o->mixer_->out_channels());
    o->mixer_->Render(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / frame);
  }

  SDL_AudioDeviceID device_ = 0;
  AudioMixer* mixer_ = nullptr;
};

SdlAudioOutput g_sdl_output;
AudioOutput* g_output = &g_sdl_output;

}  // namespace

AudioOutput* SetAudioOutput(AudioOutput* output) {
  AudioOutput* previous = g_output;
  g_output = output ? output : &g_sdl_output;
  return previous;
}

AudioOutput& GetAudioOutput() { return *g_output; }

}  // namespace sorvin
