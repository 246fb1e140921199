/*
 * Gives assembled test programs four built-in handlers and a run environment around the real
 * interpreter. SetUp swaps in the test's error sink and built-in lookup and starts the run state;
 * a program then goes through Load, StartThread and RunInterpreter, the path RunMain takes in one
 * call. Handlers and tests share static vectors, so SetUp empties them for each test. TearDown
 * undoes the swaps and compares live object counts.
 */
#include "tests/vm/interp_fixture.h"

#include "platform/exit.h"
#include "tests/support/vm_run_state.h"

namespace sorvin::test {
namespace {

// time_wait(ms): the wait protocol from the handler's side; -2 holds the clock for one tick.
int TimeWait(int32_t argc) {
  TCallFrame* f = CurrentFrame();
  int32_t ms = TopValue(0)->i;
  // A wait_until of 0 marks the first entry, which returns 1 whatever the argument, so even
  // time_wait(0) is entered twice. The target stays in the call frame between entries.
  if (f->wait_until == 0) {
    if (ms == -2) {
      SetClockHold(true);
      // Just a nonzero marker; the -2 path never hands it to TimeWaitOver.
      f->wait_until = -1;
    } else {
      f->wait_until = WaitTargetAfter(ms);
    }
    return 1;
  }
  if (ms == -2)
    SetClockHold(false);
  else if (!TimeWaitOver(f->wait_until))
    return 1;
  // Back to 0, or the next wait in this frame would skip its first entry.
  f->wait_until = f->wait_aux = 0;
  PushInt(0);
  return 0;
}

int Record(int32_t argc) {
  const TValue* v = TopValue(0);
  RecordedValues().push_back(v->type == kTypeInt ? v->i : -1);
  PushInt(0);
  return 0;
}

int ThreadCreate(int32_t argc) { return StartScriptThread(argc); }
int ThreadCreateChild(int32_t argc) { return StartScriptThread(argc, true); }

TBuiltinHandler Lookup(uint32_t id) {
  switch (id) {
    case kTimeWait:
      return TimeWait;
    case kRecord:
      return Record;
    case kThreadCreate:
      return ThreadCreate;
    case kThreadCreateChild:
      return ThreadCreateChild;
    default:
      return nullptr;
  }
}

}  // namespace

std::vector<int32_t>& RecordedValues() {
  static std::vector<int32_t> v;
  return v;
}

std::vector<std::string>& InterpFixture::errors() {
  static std::vector<std::string> e;
  return e;
}

void InterpFixture::SetUp() {
  // Counted before the run state starts and compared after it has ended, so both counts are taken
  // outside a run.
  live_at_start_ = LiveValueObjects();
  errors().clear();
  RecordedValues().clear();
  previous_sink_ = SetScriptErrorSink([](const std::string& t) { errors().push_back(t); });
  previous_lookup_ = SetBuiltinLookup(Lookup);
  SetRunMode(0);
  StartVmRunState();
  ResetInputForTesting();
  SetInputHost(&input);
  ResetInput();
  SetInputClock(static_cast<int32_t>(host.clock.NowMs()));
}

void InterpFixture::Key(uint32_t vk, bool down) {
  MainWndProc(nullptr, down ? msg::kKeyDown : msg::kKeyUp, vk, down ? 1 : static_cast<LParam>(0xC0000001u));
}

void InterpFixture::WheelNotch(bool up) {
  int32_t delta = up ? msg::kWheelDelta : -msg::kWheelDelta;
  // The uint16_t cast keeps a negative delta's sign bits inside the upper word: -120 becomes
  // 0xFF88, then 0xFF880000.
  MainWndProc(nullptr, msg::kMouseWheel, static_cast<WParam>(static_cast<uint16_t>(delta)) << 16, 0);
}

void InterpFixture::TearDown() {
  EndVmRunState();
  ResetInputForTesting();
  SetInputHost(nullptr);
  SetBuiltinLookup(previous_lookup_);
  SetScriptErrorSink(previous_sink_);
  SetRunMode(-2);
  EXPECT_EQ(LiveValueObjects(), live_at_start_) << "strings or arrays leaked";
}

TScriptObject* InterpFixture::Load(const std::string& source, const std::string& name) {
  AsmResult r = Assemble(source);
  EXPECT_TRUE(r.ok) << r.error;
  TParsedObject parsed;
  std::string why;
  EXPECT_TRUE(ParseScriptObject(std::string(r.bytes.begin(), r.bytes.end()), parsed, &why)) << why;
  return InstallScriptObject(name, 0, std::move(parsed), nullptr);
}

TScriptThread* InterpFixture::StartThread(const std::string& function, int32_t id) {
  TScriptThread* t = CreateScriptThread(id);
  uint8_t* code = nullptr;
  // The first object in list order that defines the function wins.
  for (TScriptObject* o = ScriptObjectListHead(); o && !code; o = o->next) {
    code = FindFunctionInObject(*o, Crc32String(function));
  }
  EXPECT_NE(code, nullptr) << function;
  t->frames[0].code = code;
  return t;
}

int32_t InterpFixture::RunMain(const std::string& source) {
  Load(source);
  StartThread("$main@T", 0);
  return RunInterpreter();
}

TValue* InterpFixture::Global(const std::string& name) { return FindGlobalVariableByHash(Crc32String(name)); }

int32_t InterpFixture::GlobalInt(const std::string& name) {
  TValue* v = Global(name);
  EXPECT_NE(v, nullptr) << name;
  return v ? v->i : 0;
}

}  // namespace sorvin::test
