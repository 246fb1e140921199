/*
 * Installs itself as the VM host while it lives and answers calls from fields that tests set and
 * read. Nested fakes must be destroyed in reverse order, since each restores the host it
 * displaced.
 */
#include "tests/support/fake_vm_host.h"

#include <gtest/gtest.h>

namespace sorvin::test {

FakeVmHost::FakeVmHost() : previous_(SetVmHost(this)) {}
FakeVmHost::~FakeVmHost() { SetVmHost(previous_); }

void FakeVmHost::Sleep(uint32_t ms) {
  sleeps.push_back(ms);
  if (advance_on_sleep) clock.Advance(ms);
}

bool FakeVmHost::PaceFrame(bool force) {
  ++paced;
  // With pace_every at 3, calls 3, 6 and 9 are due; testing for 0 first avoids a division by zero.
  return force || (pace_every > 0 && paced % pace_every == 0);
}

void FakeVmHost::PumpMessages() {
  // The pump only queues work; script code must never run from inside it.
  EXPECT_FALSE(in_pump_) << "message pump entered re-entrantly";
  in_pump_ = true;
  ++pumps;
  std::vector<std::function<void()>> due;
  // Work queued by a delivery waits for the next pump instead of changing the vector being walked.
  due.swap(at_pump);
  for (const auto& deliver : due) deliver();
  in_pump_ = false;
}

int32_t FakeVmHost::ProcessMenuRequest() {
  if (menu_results.empty()) return 0;
  int32_t r = menu_results.front();
  menu_results.pop_front();
  return r;
}

int32_t FakeVmHost::GetEnvInt(std::string_view key, int32_t default_value) {
  auto it = env.find(std::string(key));
  return it == env.end() ? default_value : it->second;
}

}  // namespace sorvin::test
