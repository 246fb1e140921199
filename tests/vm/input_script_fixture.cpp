/*
 * Plays synthetic input from inside a running script, so that a test can place input between
 * script steps and read the outcome as a trace. Play keeps the records in file-wide state; each
 * step call takes the next one, moves the clocks, sends the messages and takes a snapshot before
 * the script goes on. The built-ins are plain functions and reach the fake host and clock through
 * pointers that are set only between SetUp and TearDown. The string helpers just build script text
 * for Play to assemble.
 */
#include "tests/vm/input_script_fixture.h"

#include "host/settings_links.h"
#include "host/settings_options.h"
#include "platform/settings_store.h"
#include "vm/exec/script_thread.h"
#include "vm/input/input_services.h"
#include "vm/input/mouse_events.h"
#include "vm/values/value_stack.h"

namespace sorvin::test {
namespace {

// The origins differ so that the clocks can be told apart: a record at 30 sets the real clock to
// 100030 and the VM clock to 5030.
constexpr int32_t kRealStart = 100000, kVmStart = 5000;

FakeInputHost* g_host = nullptr;
FakeClock* g_vm_clock = nullptr;
std::vector<TInputStep> g_steps;
size_t g_next = 0;

int step(TBuiltinCall& c) {
  if (g_next >= g_steps.size()) return ReturnInt(c, 0);
  const TInputStep& s = g_steps[g_next++];
  g_host->real_ms = static_cast<uint32_t>(kRealStart + s.at);
  // The records' times are VM-clock times: the input layer stamps with this one now, and the
  // next ticks sample it.
  g_vm_clock->Set(static_cast<uint32_t>(kVmStart + s.at));
  SetInputClock(kVmStart + s.at);
  g_host->cursor_x = s.x;
  g_host->cursor_y = s.y;
  for (uint32_t m : s.messages) {
    // A wheel message carries its turn in the high word, here one positive notch; other messages
    // get 0.
    WParam w = m == msg::kMouseWheel ? static_cast<WParam>(msg::kWheelDelta) << 16 : 0;
    MainWndProc(nullptr, m, w, msg::MakePointLParam(s.x, s.y));
  }
  // Taken after the messages, so the script sees their effect as soon as step returns.
  SnapshotInput();
  if (s.decide) CurrentThread()->pending_decide = kVmStart + s.at;
  Trace().push_back("@" + std::to_string(s.at));
  return ReturnInt(c, 1);
}

int frame_values(TBuiltinCall& c) {
  std::string s = "+";
  const TValueStack& stack = CurrentThread()->stack;
  for (int32_t k = CurrentFrame()->base; k < c.base; ++k) s += std::to_string(stack.slots[k].i) + ",";
  Trace().push_back(s);
  return ReturnInt(c, 0);
}

constexpr TBuiltinRow kRows[] = {
    {0x7E570201, "step", TBuiltinKind::kNormal, "", step},
    {0x7E570202, "frame_values", TBuiltinKind::kNormal, "", frame_values},
};
const TBuiltinFamily kStepFamily{"input steps", kRows};

void ResetInputLayers() {
  FreeEnvFile();
  ResetSettingsCachesForTesting();
  ResetSettingsOptionsForTesting();
  ResetMouseEventsForTesting();
  ResetJoystickForTesting();
  ResetInputForTesting();
  ResetMainWindowForTesting();
}

}  // namespace

void InputScriptFixture::SetUp() {
  DispatcherFixture::SetUp();
  SetSettingsRootForTesting(settings_.path());
  ResetInputLayers();
  InstallInputServices();
  SetInputHost(&input);
  SetPicturePlacement(&kTestPicture);
  g_host = &input;
  g_vm_clock = &host.clock;
  host.advance_on_sleep = false;
  ASSERT_TRUE(RegisterBuiltinFamily(kStepFamily));
}

void InputScriptFixture::TearDown() {
  FreeAllThreads();  // the regions go with the threads, through the reset hooks
  ResetInputLayers();
  SetSettingsLinks({});
  SetSettingsRootForTesting({});
  g_host = nullptr;
  g_vm_clock = nullptr;
  g_steps.clear();
  DispatcherFixture::TearDown();
}

const std::vector<std::string>& InputScriptFixture::Play(const std::string& main_body,
                                                         const std::string& functions,
                                                         std::vector<TInputStep> steps) {
  g_steps = std::move(steps);
  g_next = 0;
  Object("start", ".func $main@T main\nmain:\n" + main_body + "  return\n" + functions);
  Main("$main@T");
  RunTicks(5);
  return Trace();
}

std::string InputScriptFixture::Handler(const std::string& name, int n, int tag, bool extras) {
  std::string s = ".func $" + name + "@T\n";
  if (extras) s += "  syscall_discard frame_values 0\n";
  // Argument k lies at slot -1 - k. For n = 2 this loads slots -3 and -2, then the name goes on
  // top, and trace, which lists the top first, gives "name,1,2,".
  for (int k = n; k >= 1; --k)
    s += "  load _a" + std::to_string(k) + ":int slot=" + std::to_string(-1 - k) + "\n";
  s += "  push_str \"" + name + "\"\n  syscall_discard trace " + std::to_string(n + 1) + "\n";
  return s + "  push_int " + std::to_string(tag) + "\n  return\n";
}

std::string InputScriptFixture::CallWithHandlers(const std::string& builtin,
                                                 const std::vector<std::string>& names) {
  std::string s;
  // Pushed in reverse so that the first name ends on top; an empty name passes 0 in place of a
  // function code.
  for (auto it = names.rbegin(); it != names.rend(); ++it)
    s += "  push_int " + (it->empty() ? std::string("0") : Code("$" + *it + "@T")) + "\n";
  return s + "  syscall_discard " + builtin + " " + std::to_string(names.size()) + "\n";
}

}  // namespace sorvin::test
