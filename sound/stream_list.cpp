// The stream list and the operations the main thread calls. Each takes the list lock for its
// whole body, looks the stream up by id and only sets fields.
#include "sound/stream_list.h"

#include <map>

#include "platform/clock.h"
#include "platform/sjis.h"
#include "sound/ogg_decoder.h"
#include "sound/stream_work.h"

namespace sorvin {

TSoundStream::TSoundStream() = default;
// Defined here, where ogg_decoder.h is included, because destroying the unique_ptr member needs
// the complete TOggDecoder.
TSoundStream::~TSoundStream() = default;

TStreamModule& StreamModule() {
  static TStreamModule* m = new TStreamModule;  // the thread may outlive static destruction
  return *m;
}

std::recursive_mutex& StreamListLock() { return StreamModule().list_lock; }

// Takes no lock itself. The pointer is good only while the caller keeps the list lock, since the
// streaming thread frees streams.
TSoundStream* FindStream(uint32_t id) {
  auto& list = StreamModule().list;
  auto it = list.find(id);
  return it == list.end() ? nullptr : it->second.get();
}

size_t StreamCount() {
  std::lock_guard<std::recursive_mutex> lock(StreamListLock());
  return StreamModule().list.size();
}

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Replaces a fade in progress and starts from the stream's present volume: from 1000 to 200 the
// delta is -800. The length is at least 1, even for a zero or negative ms. Passing false for
// stop_after also withdraws the stop that an earlier fade-out had asked for.
void StartFade(TSoundStream& s, int32_t volume, int32_t ms, bool stop_after) {
  s.fading = true;
  s.fade_start = NowMs();
  s.fade_length = std::max(ms, 1);
  s.fade_from = s.volume;
  s.fade_delta = volume - s.volume;
  s.stop_after_fade = stop_after;
}

}  // namespace

uint32_t CreateStream(std::string_view file, std::string_view loop_file, int32_t volume, int32_t loop) {
  // Comes first so that a failed set-up uses up neither an id nor the pending pan and fast-voice
  // marks.
  if (InitDirectSound() != 0) return 0;
  TStreamModule& m = StreamModule();
  Lock lock(m.list_lock);
  auto s = std::make_unique<TSoundStream>();
  s->loop = loop;
  s->volume = volume;
  s->alive = true;
  s->fast_voice = m.pending_fast_voice;
  if (m.pending_pan != 0) {
    s->pan = m.pending_pan;
    s->pan_dirty = true;
  }
  s->file_name = sjis::ToLower(file);
  s->loop_file_name = sjis::ToLower(loop_file);
  // Incremented before use, so the first id is 1 and 0 stays free to mean no stream.
  s->id = ++m.id_counter;
  const uint32_t id = s->id;
  m.list.emplace(id, std::move(s));
  // The pending marks hold for one stream only; left set, they would carry over to the next one
  // created.
  m.pending_pan = 0;
  m.pending_fast_voice = false;
  return id;
}

uint32_t PlayStream(std::string_view file, int32_t volume, int32_t loop) {
  return CreateStream(file, "", volume, loop ? -1 : 0);
}

uint32_t PlayStreamPair(std::string_view file, std::string_view loop_file, int32_t volume, int32_t loop) {
  return CreateStream(file, loop_file, volume, loop ? -1 : 0);
}

void QueueStreamNext(uint32_t id, std::string_view file, std::string_view loop_file, int32_t loop) {
  if (InitDirectSound() != 0) return;
  Lock lock(StreamListLock());
  TSoundStream* s = FindStream(id);
  if (!s) return;
  if (s->alive) {
    // Clears an end already heard, so GetStreamStatus goes back from -1 to 1 while the queued file
    // is awaited.
    s->ended = false;
    s->loop = -1;  // the current file plays on to its end
    s->queued_loop = loop ? -1 : 0;
    s->end_time.Clear();
  }
  s->queued_file_name = sjis::ToLower(file);
  s->queued_loop_file_name = sjis::ToLower(loop_file);
  // A decoder that is already open keeps its own follow-up, so it has to be told as well.
  if (s->ogg) QueueOggNext(*s->ogg, s->queued_file_name, s->queued_loop_file_name, s->queued_loop);
}

void FadeStream(uint32_t id, int32_t volume, int32_t ms) {
  Lock lock(StreamListLock());
  if (TSoundStream* s = FindStream(id)) StartFade(*s, volume, ms, false);
}

void FadeOutStream(uint32_t id, int32_t volume, int32_t ms) {
  Lock lock(StreamListLock());
  TSoundStream* s = FindStream(id);
  if (!s) return;
  // Nothing can be faded if the stream has not started or no time is given, so it counts as
  // stopped at once.
  if (!s->started || ms <= 0) s->alive = false;
  StartFade(*s, volume, ms, true);
}

void SetStreamVolume(uint32_t id, int32_t volume) {
  Lock lock(StreamListLock());
  if (TSoundStream* s = FindStream(id)) {
    s->volume = volume;
    s->volume_dirty = true;
    // Ends a running fade, so the volume just set is the one that stands.
    s->fading = false;
  }
}

void StopStream(uint32_t id) {
  Lock lock(StreamListLock());
  // Only marks the stream: GetStreamStatus answers 0 from now on, but the entry stays listed until
  // it is freed. The wake-up shortens the wait for that.
  if (TSoundStream* s = FindStream(id)) s->alive = false;
  WakeStreamThread();
}

int32_t GetStreamStatus(uint32_t id) {
  Lock lock(StreamListLock());
  TSoundStream* s = FindStream(id);
  if (!s || !s->alive) return 0;
  return s->ended ? -1 : 1;
}

// Also forgets the end time that was heard, so the next end of the data marks it again.
void ClearStreamEnded(uint32_t id) {
  Lock lock(StreamListLock());
  if (TSoundStream* s = FindStream(id)) {
    s->ended = false;
    s->end_time.Clear();
  }
}

void PauseStream(uint32_t id) {
  Lock lock(StreamListLock());
  TSoundStream* s = FindStream(id);
  // A repeated pause changes nothing, so it does not cancel a resume that is already requested.
  if (s && s->pause_state == 0) {
    s->pause_state = 1;
    s->resume_request = false;
  }
}

void ResumeStream(uint32_t id) {
  Lock lock(StreamListLock());
  TSoundStream* s = FindStream(id);
  // Accepts a pause that is still only requested (1) as well as one carried out (-1).
  if (s && s->pause_state != 0) s->resume_request = true;
}

void SetStreamPan(uint32_t id, int32_t pan) {
  Lock lock(StreamListLock());
  if (TSoundStream* s = FindStream(id)) {
    s->pan = pan;
    s->pan_dirty = true;
  }
}

void SetNextStreamFastVoice() {
  Lock lock(StreamListLock());
  StreamModule().pending_fast_voice = true;
}

void SetNextStreamPan(int32_t pan) {
  Lock lock(StreamListLock());
  StreamModule().pending_pan = pan;
}

}  // namespace sorvin
