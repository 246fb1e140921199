// The streaming thread and the resets that wait for it.
#include <chrono>
#include <vector>

#include "platform/clock.h"
#include "platform/exit.h"
#include "sound/stream_list.h"
#include "sound/stream_work.h"

namespace sorvin {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr uint32_t kPassIntervalMs = 100;
constexpr uint32_t kMinPassGapMs = 80;
constexpr uint32_t kStreamGapMs = 10;

// Sleeps up to ms; true when woken early.
bool SleepOrWake(TStreamModule& m, uint32_t ms) {
  std::unique_lock<std::mutex> lock(m.wake_mutex);
  const bool woken =
      m.wake.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m.wake_flag || m.quit; });
  m.wake_flag = false;
  return woken;
}

std::vector<uint32_t> IdsNewestFirst(TStreamModule& m) {
  std::vector<uint32_t> ids;
  for (auto it = m.list.rbegin(); it != m.list.rend(); ++it) ids.push_back(it->first);
  return ids;
}

// Dead streams go whatever the device's state, so a reset never waits for a device.
void FreeDeadStreams() {
  TStreamModule& m = StreamModule();
  Lock list(m.list_lock);
  Lock pass(SoundPassLock());
  for (uint32_t id : IdsNewestFirst(m)) {
    if (!FindStream(id)->alive) FreeSoundStream(id);
  }
}

void StreamThreadMain() {
  TStreamModule& m = StreamModule();
  while (!m.quit) {
    SleepOrWake(m, kPassIntervalMs);
    if (m.quit) break;
    FreeDeadStreams();
    if (!IsDirectSoundUp() || StreamCount() == 0) continue;
    if (ElapsedMs(m.last_pass, NowMs()) < kMinPassGapMs) continue;
    std::vector<uint32_t> ids;
    {
      Lock list(m.list_lock);
      m.last_pass = NowMs();
      ids = IdsNewestFirst(m);
    }
    // Looked up again by id after every pause: the main thread may free streams meanwhile.
    for (uint32_t id : ids) {
      SleepOrWake(m, kStreamGapMs);
      if (m.quit || !IsDirectSoundUp()) break;
      Lock list(m.list_lock);
      Lock pass(SoundPassLock());
      if (FindStream(id)) StepStream(id, NowMs());
    }
  }
}

void StopThread(TStreamModule& m) {
  if (!m.thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m.wake_mutex);
    m.quit = true;
  }
  m.wake.notify_all();
  m.thread.join();
  m.quit = false;
}

// Before the device goes, every stream goes with its buffer (none may keep a handle across).
void DropAllStreams() {
  TStreamModule& m = StreamModule();
  Lock list(m.list_lock);
  Lock pass(SoundPassLock());
  for (uint32_t id : IdsNewestFirst(m)) FreeSoundStream(id);
}

}  // namespace

void WakeStreamThread() {
  TStreamModule& m = StreamModule();
  {
    std::lock_guard<std::mutex> lock(m.wake_mutex);
    m.wake_flag = true;
  }
  m.wake.notify_all();
}

void RunStreamPass(uint32_t now) {
  TStreamModule& m = StreamModule();
  Lock list(m.list_lock);
  Lock pass(SoundPassLock());
  m.last_pass = now;
  for (uint32_t id : IdsNewestFirst(m)) {
    if (FindStream(id)) StepStream(id, now);
  }
}

void InitDDS() {
  TStreamModule& m = StreamModule();
  {
    Lock list(m.list_lock);
    if (!m.started) {
      AtExit(StopAllStreamsAtExit);
      SetSoundReleaseHook(DropAllStreams);
      InstallStreamErrorHook();
      if (!m.manual) m.thread = std::thread(StreamThreadMain);
      m.started = true;
    }
    for (auto& [id, s] : m.list) s->alive = false;
  }
  // Waits with no lock held, as the thread needs the list lock to free them.
  while (StreamCount() != 0) {
    if (m.thread.joinable()) {
      WakeStreamThread();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } else {
      FreeDeadStreams();
    }
  }
  {
    Lock list(m.list_lock);
    m.pending_pan = 0;
    m.pending_fast_voice = false;
  }
  ShowQueuedStreamErrors();
}

void StopAllStreamsAtExit() {
  InitDirectSound();
  InitDDS();
  // The process ends next: the thread must not outlive the state it works on.
  StopThread(StreamModule());
}

void SetStreamThreadManualForTesting(bool manual) { StreamModule().manual = manual; }

void ResetStreamsForTesting() {
  TStreamModule& m = StreamModule();
  StopThread(m);
  DropAllStreams();
  Lock list(m.list_lock);
  m.started = false;
  m.pending_pan = 0;
  m.pending_fast_voice = false;
}

}  // namespace sorvin
