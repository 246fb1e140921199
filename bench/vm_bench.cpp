// Interpreter workloads on the null host in product mode, and the same programs run by Debian's
// lua5.4 in a separate process in the same run, for a ratio that does not depend on the machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

struct Workload {
  const char* name;
  const char* assembly;  // function $main@B
  const char* lua;       // the same program
};

// Locals of frame 0 start at slot 0 (base + 0).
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
  load _x slot=1
  load _i slot=0
  add.i
  setd.let.i _x slot=1
  load _i slot=0
  push_int 1
  add.i
  setd.let.i _i slot=0
  jmp L
E:
  return
)",
     "local i, x = 0, 0 while i < 10000000 do x = x + i i = i + 1 end"},
    {"fib25", R"(
.func $main@B main
.func $fib@B fib
main:
  push_int 25
  call_discard $fib@B 1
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
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end fib(25)"},
    {"string_build", R"(
.func $main@B main
main:
  locals int str int
L:
  load _i slot=0
  push_int 1000000
  lt.i
  jmp_false E
  push_str "abc"
  push_str "def"
  add.s
  setd.let.s _s slot=1
  load _s:str slot=1
  push_str "ABCDEF"
  eq.s
  load _c slot=2
  add.i
  setd.let.i _c slot=2
  load _i slot=0
  push_int 1
  add.i
  setd.let.i _i slot=0
  jmp L
E:
  return
)",
     "local c, p, q = 0, 'abc', 'def' for i = 0, 999999 do local s = p .. q if s:upper() == 'ABCDEF' then c "
     "= c + 1 end end"},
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
  esetd.add.i _a slot=1
  load _i slot=0
  push_int 1
  add.i
  setd.let.i _i slot=0
  jmp L
E:
  return
)",
     "local a = {} for k = 1, 1000 do a[k] = 0 end for i = 0, 999999 do local k = i % 1000 + 1 a[k] = a[k] + "
     "3 end"},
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
  load _i slot=0
  push_int 1
  add.i
  setd.let.i _i slot=0
  jmp L
E:
  return
)",
     nullptr},
};

int ArrayNew(int32_t) {
  TValue v;
  v.type = kTypeIntArray;
  v.arr = NewRefArray(1, 1, TopValue(0)->i);
  PushValue(v);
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
    default:
      return nullptr;
  }
}

// A host whose clock never sleeps, for the tick workload.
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
  return FindFunctionInObject(*o, Crc32String("$main@B"));
}

void RunOnce(uint8_t* entry) {
  TScriptThread* t = CreateScriptThread(0);
  t->frames[0].code = entry;
  RunInterpreter();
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
  for (auto _ : state) RunOnce(entry);
}

void BM_ManyThreadsYieldEveryTick(benchmark::State& state) {
  Setup();
  BenchHost host;
  VmHost* old = SetVmHost(&host);
  test::AsmResult r = test::Assemble(".func $w@B w\nw:\nL:\npush_int 0\nsyscall_discard 102 1\njmp L\n");
  TParsedObject parsed;
  ParseScriptObject(std::string(r.bytes.begin(), r.bytes.end()), parsed);
  TScriptObject* o = InstallScriptObject("TICKS.SNO", 0, std::move(parsed), nullptr);
  uint8_t* entry = FindFunctionInObject(*o, Crc32String("$w@B"));
  for (auto _ : state) {
    for (int k = 0; k < 200; ++k) CreateScriptThread(k == 0 ? 0 : -1)->frames[0].code = entry;
    for (int tick = 0; tick < 1000; ++tick) RunTick();
    FreeAllThreads();
  }
  SetVmHost(old);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double VmSeconds(const Workload& w) {
  Setup();
  uint8_t* entry = LoadOnce(w);
  RunOnce(entry);  // warm-up, and the first-call lookups stay out of the timing
  std::vector<double> runs;
  for (int k = 0; k < 5; ++k) {
    auto t0 = std::chrono::steady_clock::now();
    RunOnce(entry);
    runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return Median(runs);
}

// The Lua program times itself, so process start-up stays out of the figure. The command is
// built from the fixed programs above only.
double LuaSeconds(const Workload& w) {
  std::string program = std::string("local t0 = os.clock() ") + w.lua + " io.write(os.clock() - t0)";
  std::string cmd = "lua5.4 -e \"" + program + "\" 2>/dev/null";
  std::vector<double> runs;
  for (int k = 0; k < 6; ++k) {
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    double s = -1;
    if (std::fscanf(p, "%lf", &s) != 1) s = -1;
    if (pclose(p) != 0 || s < 0) return -1;
    if (k > 0) runs.push_back(s);  // the first run warms the caches
  }
  return Median(runs);
}

void CompareWithLua() {
  std::printf("\n%-14s %12s %12s %8s\n", "workload", "sorvin ms", "lua5.4 ms", "ratio");
  for (const Workload& w : kWorkloads) {
    if (!w.lua) continue;
    double vm = VmSeconds(w), lua = LuaSeconds(w);
    if (lua <= 0) {
      std::printf("%-14s %12.2f %12s %8s\n", w.name, vm * 1e3, "n/a", "-");
      continue;
    }
    std::printf("%-14s %12.2f %12.2f %8.2f\n", w.name, vm * 1e3, lua * 1e3, vm / lua);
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
  benchmark::RegisterBenchmark("threads200_ticks1000", sorvin::BM_ManyThreadsYieldEveryTick)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (compare) sorvin::CompareWithLua();
  return 0;
}
