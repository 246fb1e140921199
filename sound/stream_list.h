// The stream layer's module state, shared by the list operations and the streaming thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "sound/sound_stream.h"

namespace sorvin {

struct TStreamModule {
  std::recursive_mutex list_lock;
  // By id: ids grow with creation, so the reverse order is newest first.
  std::map<uint32_t, std::unique_ptr<TSoundStream>> list;
  uint32_t id_counter = 0;  // never reset: ids are never reused
  int32_t pending_pan = 0;
  bool pending_fast_voice = false;
  uint32_t last_pass = 0;
  bool started = false, manual = false;
  // The thread's sleeps end early when woken (a stop, InitDDS, shutdown).
  std::mutex wake_mutex;
  std::condition_variable wake;
  bool wake_flag = false;
  std::atomic<bool> quit{false};
  std::thread thread;
};

TStreamModule& StreamModule();
void WakeStreamThread();

}  // namespace sorvin
