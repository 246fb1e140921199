// Random numbers, the clock, integer helpers and trigonometry in degrees.
#include <cmath>
#include <cstdlib>

#include "host/input_state.h"
#include "platform/random.h"
#include "platform/text_encoding.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/errors/script_error.h"
#include "vm/exec/vm_clock.h"

namespace sorvin {
namespace {

// The scripts' results wrap as 32-bit arithmetic did; computing wider keeps C++ well defined.
int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

int rand(TBuiltinCall& c) {
  int32_t n = ArgInt(c, 0);
  if (n == 0) {
    ReportScriptError("%s", Jp("乱数の種に０が指定されました。"));
    return ReturnInt(c, 0);
  }
  return ReturnInt(c, static_cast<int32_t>(EngineRand() % int64_t{n}));
}

int rand_float(TBuiltinCall& c) {
  int r = EngineRand();
  while (r == kRandMax) r = EngineRand();
  return ReturnFloat(c, static_cast<float>(r / static_cast<double>(kRandMax)));
}

int get_clock(TBuiltinCall& c) { return ReturnInt(c, GetVmClock()); }

int clock_progress(TBuiltinCall& c) {
  int32_t start = ArgInt(c, 0), duration = ArgInt(c, 1), max = ArgInt(c, 2);
  if (duration <= 0) return ReturnInt(c, max);
  int64_t distance = std::llabs(int64_t{Wrap32(int64_t{GetVmClock()} - start)});
  int64_t part = distance < duration ? distance : duration;
  return ReturnInt(c, Wrap32(Wrap32(int64_t{max} * part) / duration));
}

int max(TBuiltinCall& c) {
  int32_t a = ArgInt(c, 0), b = ArgInt(c, 1);
  return ReturnInt(c, a > b ? a : b);
}
int min(TBuiltinCall& c) {
  int32_t a = ArgInt(c, 0), b = ArgInt(c, 1);
  return ReturnInt(c, a < b ? a : b);
}
int abs(TBuiltinCall& c) { return ReturnInt(c, Wrap32(std::llabs(int64_t{ArgInt(c, 0)}))); }

// Degrees become radians through the scripts' own constant (pi to ten places over 180), in
// extended precision as the scripts were tuned against.
long double Radians(float degrees) {
  return static_cast<long double>(degrees) * static_cast<long double>(0.017453292519444445);
}
int sin(TBuiltinCall& c) { return ReturnFloat(c, static_cast<float>(sinl(Radians(ArgFloat(c, 0))))); }
int cos(TBuiltinCall& c) { return ReturnFloat(c, static_cast<float>(cosl(Radians(ArgFloat(c, 0))))); }
int tan(TBuiltinCall& c) { return ReturnFloat(c, static_cast<float>(tanl(Radians(ArgFloat(c, 0))))); }

// The mask is the last argument given; without one, the decide button is filtered.
int input_debounce(TBuiltinCall& c) {
  SetPressFilter(c.argc > 0 ? ArgInt(c, c.argc - 1) : 1);
  return ReturnInt(c, 0);
}

constexpr auto kN = TBuiltinKind::kNormal;
constexpr TBuiltinRow kRows[] = {
    {0xc6282f19, "rand", kN, "i", rand},
    {0x46b18379, "rand_float", kN, "", rand_float},
    {0x6584f13e, "get_clock", kN, "", get_clock},
    {0xee6b328d, "clock_progress", kN, "iii", clock_progress},
    {0x6cfc884a, "max", kN, "ii", max},
    {0x3d053317, "min", kN, "ii", min},
    {0x959b0a16, "abs", kN, "i", abs},
    {0xee2b6d92, "sin", kN, "f", sin},
    {0x12877048, "cos", kN, "f", cos},
    {0xbdaa8e96, "tan", kN, "f", tan},
    {0xb7e3e81c, "input_debounce", kN, "[i*", input_debounce},
};

}  // namespace

const TBuiltinFamily kMathBuiltins{"math", kRows};

}  // namespace sorvin
