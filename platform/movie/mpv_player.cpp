// The movie player over libmpv: a paused load, then play, loop and range through properties;
// pictures come from the software render API on the main thread, the sound track from mpv's
// own audio output.
#include <mpv/client.h>
#include <mpv/render.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/movie/movie_player.h"

namespace sorvin {
namespace {

// Bounds the picture buffer: 4096 x 4096 at 4 bytes a pixel is 64 MiB.
constexpr int32_t kMaxFrameSide = 4096;
constexpr double kOpenTimeoutSeconds = 5.0;

// Headless runs (the dummy and disk drivers of tests and CI) get mpv's silent output too.
bool NullAudio() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
}

// Start must succeed before the other calls have an effect, and Close ends the object for good,
// since Open then finds no mpv handle. All fields belong to the main thread except update_, which
// mpv sets from its own threads.
class MpvPlayer : public MoviePlayer {
 public:
  ~MpvPlayer() override { Close(); }

  // On failure it leaves whatever was already created in place; the destructor's Close releases
  // it.
  bool Start() {
    // mpv refuses to start under a locale whose numbers do not read as C's.
    std::setlocale(LC_NUMERIC, "C");
    mpv_ = mpv_create();
    if (!mpv_) return false;
    // A plain local player: no configuration, scripts, key bindings or fetching of other files.
    for (auto [name, value] : {std::pair{"config", "no"},
                               {"terminal", "no"},
                               {"load-scripts", "no"},
                               {"ytdl", "no"},
                               {"input-default-bindings", "no"},
                               {"input-vo-keyboard", "no"},
                               {"osc", "no"},
                               {"sub-auto", "no"},
                               {"audio-file-auto", "no"},
                               {"access-references", "no"},
                               {"hwdec", "no"},
                               {"vo", "libmpv"},
                               {"keep-open", "yes"},
                               {"idle", "yes"},
                               {"pause", "yes"},
                               {"volume-max", "200"}})
      mpv_set_option_string(mpv_, name, value);
    if (NullAudio()) mpv_set_option_string(mpv_, "ao", "null");
    // Options such as "config" and "load-scripts" act during initialization, so they are set
    // before this call.
    if (mpv_initialize(mpv_) < 0) return false;
    char api[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, api}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_create(&render_, mpv_, params) < 0) {
      render_ = nullptr;
      return false;
    }
    // The callback keeps this object's address, so the player must stay where it is until Close
    // unregisters it.
    mpv_render_context_set_update_callback(render_, &MpvPlayer::OnUpdate, this);
    return true;
  }

  bool Open(const std::string& host_path) override {
    if (!mpv_) return false;
    const char* cmd[] = {"loadfile", host_path.c_str(), "replace", nullptr};
    if (mpv_command(mpv_, cmd) < 0) return false;
    // loadfile returns before the file is actually open, so the result is awaited as an event. The
    // remaining time is recomputed on every pass, so a stream of other events cannot stretch the
    // wait beyond five seconds.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kOpenTimeoutSeconds);
    for (;;) {
      const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) break;
      mpv_event* e = mpv_wait_event(mpv_, left);
      if (e->event_id == MPV_EVENT_FILE_LOADED) {
        open_ = true;
        return true;
      }
      if (e->event_id == MPV_EVENT_END_FILE) break;
    }
    // After a timeout the load may still be under way; this cancels it.
    const char* stop[] = {"stop", nullptr};
    mpv_command(mpv_, stop);
    return false;
  }

  void SetRect(int32_t x, int32_t y, int32_t w, int32_t h) override {
    // A negative size becomes 0, for which Render makes no picture. LatestFrame notices a new size
    // at its next call.
    width_ = std::clamp(w, 0, kMaxFrameSide);
    height_ = std::clamp(h, 0, kMaxFrameSide);
  }
  void SetHidden(bool hidden) override { hidden_ = hidden; }

  void SetVolume(int32_t volume) override {
    // Maps to mpv's percent scale: 1000 gives 100.0, the normal level, and 2000 gives 200.0, which
    // the "volume-max" option set in Start permits.
    double v = std::clamp(volume, 0, 2000) / 10.0;
    if (mpv_) mpv_set_property(mpv_, "volume", MPV_FORMAT_DOUBLE, &v);
  }

  void Play() override {
    // Clears the end point an earlier PlayRange may have left, so playback runs to the end of the
    // file.
    SetString("end", "none");
    Resume();
  }
  void PlayLoop() override {
    SetString("loop-file", "inf");
    Play();
  }
  void PlayRange(int32_t from_ms, int32_t to_ms) override {
    if (!open_) return;
    // The end point and the seek come before unpausing, so playback does not run on from the old
    // position first. "exact" seeks to the requested time instead of a nearby keyframe.
    SetString("end", Seconds(to_ms).c_str());
    const std::string from = Seconds(from_ms);
    const char* seek[] = {"seek", from.c_str(), "absolute+exact", nullptr};
    mpv_command(mpv_, seek);
    SetFlag("pause", false);
  }
  void Stop() override {
    if (open_) SetFlag("pause", true);
  }

  std::string Mode() override {
    if (!open_) return "not ready";
    Drain();
    // "keep-open" holds a finished file loaded with "eof-reached" set, which is how the end shows
    // here. A property that cannot be read counts as true, so the answer is then "stopped".
    const bool playing = !Flag("pause", true) && !Flag("eof-reached", true) && !Flag("idle-active", true);
    return playing ? "playing" : "stopped";
  }

  void Close() override {
    if (render_) {
      // The callback goes first, then the render context, which libmpv requires to be freed before
      // its core. The pointers are nulled, so a second Close, such as the destructor's, does
      // nothing.
      mpv_render_context_set_update_callback(render_, nullptr, nullptr);
      mpv_render_context_free(render_);
      render_ = nullptr;
    }
    if (mpv_) {
      mpv_terminate_destroy(mpv_);
      mpv_ = nullptr;
    }
    open_ = false;
  }

  int32_t PositionMs() override {
    double t = 0;
    if (!open_ || mpv_get_property(mpv_, "time-pos", MPV_FORMAT_DOUBLE, &t) < 0) return -1;
    // Rounds to the nearest millisecond: 1.2346 s gives 1235.
    return static_cast<int32_t>(t * 1000 + 0.5);
  }

  const VideoFrame* LatestFrame() override {
    if (!render_) return nullptr;
    Drain();
    const bool sized = frame_.width != width_ || frame_.height != height_;
    // The flag is cleared before mpv is asked, so a callback arriving meanwhile sets it again for
    // the next call. A size change also redraws the current picture, which matters while paused,
    // when no new one would come.
    if (update_.exchange(false) || sized) {
      const uint64_t flags = mpv_render_context_update(render_);
      if ((flags & MPV_RENDER_UPDATE_FRAME) || (sized && frame_.serial != 0)) Render();
    }
    // Pictures are still taken while hidden, so the player never waits for a consumer.
    return frame_.serial != 0 && frame_.width > 0 && !hidden_ ? &frame_ : nullptr;
  }

 private:
  static void OnUpdate(void* self) { static_cast<MpvPlayer*>(self)->update_ = true; }

  // Negative times become 0, and 1500 gives "1.500000". std::to_string follows the numeric locale,
  // so the decimal point relies on the setlocale in Start.
  static std::string Seconds(int32_t ms) { return std::to_string(std::max(ms, 0) / 1000.0); }

  void Render() {
    if (width_ <= 0 || height_ <= 0) return;
    // Rows padded to 64 bytes, as the software renderer prefers.
    const size_t stride = (static_cast<size_t>(width_) * 4 + 63) / 64 * 64;
    // The 16 extra elements are 64 bytes, room to move the start forward by up to 63 bytes to a
    // 64-byte boundary. For width 100, a row of 400 bytes is padded to 448.
    pixels_.resize(stride * height_ / 4 + 16);
    uint8_t* first = reinterpret_cast<uint8_t*>(pixels_.data());
    first += (64 - reinterpret_cast<uintptr_t>(first) % 64) % 64;
    int size[2] = {width_, height_};
    char format[] = "bgr0";
    size_t pitch = stride;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                 {MPV_RENDER_PARAM_SW_FORMAT, format},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &pitch},
                                 {MPV_RENDER_PARAM_SW_POINTER, first},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_render(render_, params) < 0) return;
    frame_.bgrx = first;
    frame_.width = width_, frame_.height = height_;
    frame_.stride = static_cast<int32_t>(stride);
    // Serial 0 means that there is no picture yet, so the counter wraps from 4294967295 to 1.
    if (++frame_.serial == 0) frame_.serial = 1;
  }

  // A movie at its end starts again from the beginning, as the window's play did.
  void Resume() {
    if (!open_) return;
    if (Flag("eof-reached", false)) {
      const char* seek[] = {"seek", "0", "absolute", nullptr};
      mpv_command(mpv_, seek);
    }
    SetFlag("pause", false);
  }

  // The event queue is only drained: the state is read from the properties.
  void Drain() {
    // A timeout of 0 makes mpv_wait_event return at once, with MPV_EVENT_NONE when the queue is
    // empty.
    while (mpv_ && mpv_wait_event(mpv_, 0)->event_id != MPV_EVENT_NONE) {
    }
  }

  // The caller picks the answer for an unreadable property: Mode passes true for "not playing",
  // Resume passes false to skip the rewind.
  bool Flag(const char* name, bool missing) {
    int v = 0;
    if (mpv_get_property(mpv_, name, MPV_FORMAT_FLAG, &v) < 0) return missing;
    return v != 0;
  }
  // Does not check mpv_, so callers test open_ first.
  void SetFlag(const char* name, bool on) {
    int v = on ? 1 : 0;
    mpv_set_property(mpv_, name, MPV_FORMAT_FLAG, &v);
  }
  void SetString(const char* name, const char* value) {
    if (mpv_) mpv_set_property_string(mpv_, name, value);
  }

  mpv_handle* mpv_ = nullptr;
  mpv_render_context* render_ = nullptr;
  std::atomic<bool> update_{false};
  bool open_ = false, hidden_ = false;
  int32_t width_ = 0, height_ = 0;
  // Backs frame_.bgrx, so a picture handed out is good only until the next Render or the player's
  // destruction.
  std::vector<uint32_t> pixels_;
  VideoFrame frame_;
};

}  // namespace

std::unique_ptr<MoviePlayer> CreateMediaMoviePlayer() {
  auto player = std::make_unique<MpvPlayer>();
  if (!player->Start()) return nullptr;
  return player;
}

}  // namespace sorvin
