// The link's two sides for tests: a port that records what the engine sends and plays the
// debugger's requests from a queue, and a VM view of one thread with variables and a frame.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "debugger/debugger_link.h"
#include "debugger/debugger_protocol.h"

namespace sorvin::test {

struct SentRecord {
  bool data;
  uint32_t message_or_kind;
  std::string bytes;
};

class FakePort : public DebuggerPort {
 public:
  DebuggerLink* link = nullptr;
  std::vector<SentRecord> sent;
  std::vector<int32_t> replies;  // of the requests played by Pump
  std::deque<std::array<uint32_t, 3>> requests;
  // Played when no request waits (a break that nobody ends would never return).
  bool continue_when_idle = true;
  std::function<void(int64_t idle)> on_idle;
  int64_t idle = 0;
  bool open = true;

  void Notify(uint32_t message, uint32_t, uint32_t) override { sent.push_back({false, message, {}}); }
  void SendData(uint32_t kind, std::string_view bytes) override {
    sent.push_back({true, kind, std::string(bytes)});
  }
  int32_t Pump() override {
    if (requests.empty() && continue_when_idle && link->state().in_break)
      requests.push_back({dbg::kContinue, 0, 0});
    if (requests.empty()) return 0;
    auto [m, w, l] = requests.front();
    requests.pop_front();
    int32_t reply = 0;
    link->HandleMessage(m, w, l, &reply);
    replies.push_back(reply);
    return 1;
  }
  void Idle() override {
    ++idle;
    if (on_idle) on_idle(idle);
  }
  bool Open() override { return open; }

  int Breaks() const {
    int n = 0;
    for (const SentRecord& r : sent) n += r.data && r.message_or_kind == dbg::kDataBreak;
    return n;
  }
};

class FakeVm : public DebugVmView {
 public:
  int32_t thread = 0;
  int32_t depth = 0;
  std::string object = "START.SNO";
  uint32_t key = 0x1234;
  std::map<uint32_t, TValue> variables;
  std::vector<TValue> slots;
  int32_t base = 0;

  ~FakeVm() {
    for (auto& [name, v] : variables) ReleaseValue(v);
    for (TValue& v : slots) ReleaseValue(v);
  }
  int32_t ThreadId() override { return thread; }
  int32_t Depth() override { return depth; }
  bool CurrentObject(std::string& name, uint32_t& k) override {
    name = object;
    k = key;
    return !object.empty();
  }
  TValue* FindVariable(uint32_t name) override {
    auto it = variables.find(name);
    return it == variables.end() ? nullptr : &it->second;
  }
  TValue* FrameSlot(int32_t index) override {
    int64_t at = int64_t{base} + index;
    return at >= 0 && at < static_cast<int64_t>(slots.size()) ? &slots[at] : nullptr;
  }
};

}  // namespace sorvin::test
