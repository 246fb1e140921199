// Interpreter workloads on the null host in product mode, and the same programs run by Debian's
// lua5.4 in a separate process in the same run, for a ratio that does not depend on the machine.
// The Google Benchmark rows time the VM alone (wall and CPU); the closing table compares.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "host/crc32.h"
#include "tests/support/assembler.h"
#include "vm/dispatch/builtin_seam.h"
#include "vm/dispatch/vm_host.h"
#include "vm/exec/interpreter.h"
#include "vm/exec/run_mode.h"
#include "vm/exec/script_thread.h"
#include "vm/exec/vm_clock.h"
#include "vm/objects/script_object.h"
#include "vm/values/value_stack.h"
#include "vm/values/var_table.h"

namespace sorvin {
namespace {

// Each program reports its result through built-in 103 (VM) or io.write (Lua); the two must
// agree before either side is timed. Lua's integers are 64 bits, so its result is wrapped to 32
// bits as the VM's arithmetic wraps.
struct Workload {
  const char* name;
  const char* assembly;   // function $main@B, or the thread function $w@B when threaded
  const char* lua;        // the same program, leaving its answer in `result`
  bool threaded = false;  // 200 threads that yield every tick, for 1000 ticks
};

// Locals of frame 0 start at slot 0 (base + 0). The loops are written as a script author writes
// them: `x += i`, `++i`, a dropped call, `a[i % 1000] += 3`.
const Workload kWorkloads[] = {
    {"int_loop", R"(
.func $main@B main
main:
  locals int int
L:
  load _i slot=0
  push_int 10000000
  lt.i
  jmp_false E
  load _i slot=0
  setd.add.i _x slot=1
  load _i slot=0 inc=pre++
  pop
  jmp L
E:
  load _x slot=1
  syscall_discard 103 1
  return
)",
     "local i, x = 0, 0 while i < 10000000 do x = x + i i = i + 1 end result = x"},
    {"global_loop", R"(
.func $main@B main
main:
  push_int 0
  setd.let.i @gi
  push_int 0
  setd.let.i @gx
L:
  load @gi
  push_int 3000000
  lt.i
  jmp_false E
  push_int 3
  setd.add.i @gx
  load @gi inc=pre++
  pop
  jmp L
E:
  load @gx
  syscall_discard 103 1
  return
)",
     "gi, gx = 0, 0 while gi < 3000000 do gx = gx + 3 gi = gi + 1 end result = gx"},
    {"fib25", R"(
.func $main@B main
.func $fib@B fib
main:
  push_int 25
  call $fib@B 1
  syscall_discard 103 1
  return
fib:
  argcheck int
  load _n slot=-2
  push_int 2
  lt.i
  jmp_false R
  load _n slot=-2
  return
R:
  load _n slot=-2
  push_int 1
  sub.i
  call $fib@B 1
  load _n slot=-2
  push_int 2
  sub.i
  call $fib@B 1
  add.i
  return
)",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end result = fib(25)"},
    {"string_build", R"(
.func $main@B main
main:
  locals int str int str str
  push_str "abc"
  setd.let.s _p slot=3
  push_str "def"
  setd.let.s _q slot=4
L:
  load _i slot=0
  push_int 1000000
  lt.i
  jmp_false E
  load _p:str slot=3
  load _q:str slot=4
  add.s
  setd.let.s _s slot=1
  load _s:str slot=1
  push_str "abcdef"
  eq.s
  jmp_false N
  load _c slot=2 inc=pre++
  pop
N:
  load _i slot=0 inc=pre++
  pop
  jmp L
E:
  load _c slot=2
  syscall_discard 103 1
  return
)",
     "local i, c, p, q = 0, 0, 'abc', 'def' while i < 1000000 do local s = p .. q if s == 'abcdef' then c = "
     "c + 1 "
     "end i = i + 1 end result = c"},
    {"array_rmw", R"(
.func $main@B main
main:
  locals int iarr
  push_int 1000
  syscall 100 1
  setd.let.ia _a slot=1
L:
  load _i slot=0
  push_int 1000000
  lt.i
  jmp_false E
  push_int 3
  load _i slot=0
  push_int 1000
  mod.i
  esetd.add.i _a slot=1
  load _i slot=0 inc=pre++
  pop
  jmp L
E:
  push_int 7
  load_elem _a slot=1
  syscall_discard 103 1
  return
)",
     "local a, k = {}, 1 while k <= 1000 do a[k] = 0 k = k + 1 end local i = 0 while i < 1000000 do local j "
     "= "
     "i % 1000 + 1 a[j] = a[j] + 3 i = i + 1 end result = a[8]"},
    {"builtin_loop", R"(
.func $main@B main
main:
  locals int
L:
  load _i slot=0
  push_int 1000000
  lt.i
  jmp_false E
  syscall_discard 101 0
  load _i slot=0 inc=pre++
  pop
  jmp L
E:
  load _i slot=0
  syscall_discard 103 1
  return
)",
     "local f, i = coroutine.isyieldable, 0 while i < 1000000 do f() i = i + 1 end result = i"},
    {"threads200_ticks1000", R"(
.func $w@B w
w:
L:
  push_int 0
  syscall_discard 102 1
  load @n inc=pre++
  pop
  jmp L
)",
     "n = 0 local y, cos = coroutine.yield, {} for k = 1, 200 do cos[k] = coroutine.wrap(function() while "
     "true "
     "do y() n = n + 1 end end) end for t = 1, 1000 do for k = 1, 200 do cos[k]() end end result = n",
     true},
};

int32_t g_result = 0;

int ArrayNew(int32_t) {
  TValue v;
  v.type = kTypeIntArray;
  v.arr = NewRefArray(1, 1, TopValue(0)->i);
  PushValue(v);
  return 0;
}
int Record(int32_t) {
  g_result = TopValue(0)->i;
  return 0;
}
int IsAuto(int32_t) {
  PushInt(0);
  return 0;
}
int TimeWaitZero(int32_t) {
  TCallFrame* f = CurrentFrame();
  if (f->wait_until == 0) {
    f->wait_until = WaitTargetAfter(0);
    return 1;
  }
  f->wait_until = 0;
  PushInt(0);
  return 0;
}
TBuiltinHandler Lookup(uint32_t id) {
  switch (id) {
    case 100:
      return ArrayNew;
    case 101:
      return IsAuto;
    case 102:
      return TimeWaitZero;
    case 103:
      return Record;
    default:
      return nullptr;
  }
}

// A host whose clock never sleeps, for the threaded workload.
class BenchHost : public VmHost {
 public:
  uint32_t LiveMs() override { return now; }
  void Sleep(uint32_t ms) override { now += ms ? ms : 1; }
  uint32_t now = 1000;
};

uint8_t* LoadOnce(const Workload& w) {
  static int serial = 0;
  test::AsmResult r = test::Assemble(w.assembly);
  if (!r.ok) {
    std::fprintf(stderr, "%s: %s\n", w.name, r.error.c_str());
    std::abort();
  }
  TParsedObject parsed;
  ParseScriptObject(std::string(r.bytes.begin(), r.bytes.end()), parsed);
  TScriptObject* o =
      InstallScriptObject("BENCH" + std::to_string(serial++) + ".SNO", 0, std::move(parsed), nullptr);
  return FindFunctionInObject(*o, Crc32String(w.threaded ? "$w@B" : "$main@B"));
}

// One run of the program; gives its result.
int32_t RunOnce(const Workload& w, uint8_t* entry) {
  ClearVarTable(GlobalVariables());
  g_result = 0;
  if (!w.threaded) {
    CreateScriptThread(0)->frames[0].code = entry;
    RunInterpreter();
    return g_result;
  }
  BenchHost host;
  VmHost* old = SetVmHost(&host);
  for (int k = 0; k < 200; ++k) CreateScriptThread(k == 0 ? 0 : -1)->frames[0].code = entry;
  for (int tick = 0; tick < 1000; ++tick) RunTick();
  FreeAllThreads();
  SetVmHost(old);
  TValue* n = FindGlobalVariableByHash(Crc32String("@n"));
  return n ? n->i : -1;
}

void Setup() {
  SetRunMode(2);
  SetBuiltinLookup(Lookup);
  if (!GlobalVariables().items) InitVarTable(GlobalVariables());
  if (!EternalVariables().items) InitVarTable(EternalVariables());
}

void BM_Workload(benchmark::State& state, const Workload* w) {
  Setup();
  uint8_t* entry = LoadOnce(*w);
  for (auto _ : state) benchmark::DoNotOptimize(RunOnce(*w, entry));
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Both sides are timed as CPU time of their own process around the program alone.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One timed run of each side; the result of each run is kept for the check.
struct Sample {
  double seconds = -1;
  long long result = 0;
};

// The Lua program times itself with os.clock (its CPU time), so process start-up stays out of
// the figure. The command is built from the fixed programs above only.
Sample LuaRun(const Workload& w) {
  std::string program = std::string("local t0 = os.clock() ") + w.lua +
                        " local t1 = os.clock() io.write(string.format('%d %.9f', (result + 2147483648) % "
                        "4294967296 - 2147483648, t1 - t0))";
  std::string cmd = "lua5.4 -e \"" + program + "\" 2>/dev/null";
  Sample out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  if (std::fscanf(p, "%lld %lf", &out.result, &out.seconds) != 2) out.seconds = -1;
  if (pclose(p) != 0) out.seconds = -1;
  return out;
}

Sample VmRun(const Workload& w, uint8_t* entry) {
  Sample out;
  double t0 = CpuSeconds();
  out.result = RunOnce(w, entry);
  out.seconds = CpuSeconds() - t0;
  return out;
}

constexpr int kRuns = 11;

// The two sides run by turns, so that a change of the machine's load falls on both alike. The
// first run of each is a warm-up (caches, the first-call look-ups) whose result must agree with
// the other side's before anything is timed, and every later run must give it again.
void CompareWithLua() {
  std::printf(
      "\nsorvin VM vs lua5.4 running the same program: CPU time of the program alone, median of %d runs "
      "each side,\ntaken by turns after a warm-up run whose result must be the same on both sides.\n",
      kRuns);
  std::printf("%-22s %12s %12s %8s  %s\n", "workload", "sorvin ms", "lua5.4 ms", "ratio", "result");
  for (const Workload& w : kWorkloads) {
    Setup();
    uint8_t* entry = LoadOnce(w);
    Sample vm0 = VmRun(w, entry), lua0 = LuaRun(w);
    const char* problem = lua0.seconds < 0            ? "lua5.4 unavailable"
                          : vm0.result != lua0.result ? "DIFFERS"
                                                      : nullptr;
    std::vector<double> vm, lua;
    for (int k = 0; k < kRuns && !problem; ++k) {
      Sample a = VmRun(w, entry), b = LuaRun(w);
      if (a.result != vm0.result || b.result != lua0.result || b.seconds < 0) problem = "result changed";
      vm.push_back(a.seconds);
      lua.push_back(b.seconds);
    }
    if (problem) {
      std::printf("%-22s %12s %12s %8s  %s: %lld vs %lld\n", w.name, "-", "-", "-", problem, vm0.result,
                  lua0.result);
      continue;
    }
    double v = Median(vm), l = Median(lua);
    std::printf("%-22s %12.2f %12.2f %8.2f  %lld\n", w.name, v * 1e3, l * 1e3, v / l, vm0.result);
  }
}

}  // namespace
}  // namespace sorvin

int main(int argc, char** argv) {
  // --skip_lua leaves out the comparison run, so that a profiler sees only the chosen workload.
  bool compare = true;
  for (int k = 1; k < argc; ++k) {
    if (std::string(argv[k]) != "--skip_lua") continue;
    compare = false;
    for (int j = k; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    break;
  }
  for (const sorvin::Workload& w : sorvin::kWorkloads) {
    benchmark::RegisterBenchmark(w.name, sorvin::BM_Workload, &w)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (compare) sorvin::CompareWithLua();
  return 0;
}
