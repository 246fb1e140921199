// Values under the game's settings key, the run mode and the development options.
#include "host/settings_env.h"
#include "host/settings_options.h"
#include "host/settings_registry.h"
#include "vm/dispatch/builtin_families.h"
#include "vm/exec/run_mode.h"

namespace sorvin {
namespace {

// Script arguments go straight to the engine's settings functions, and what those return goes
// straight back, with nothing cached here. A second group of handlers answers questions about the
// run mode, the client size and the development options. The report and log options pass through
// DevOption, which hides them in product mode.
int reg_write_int(TBuiltinCall& c) {
  WriteEngineRegInt(ArgString(c, 0), ArgInt(c, 1));
  // The script gets 0 whatever became of the write, so this result cannot be used to detect a
  // failure.
  return ReturnInt(c, 0);
}
int reg_write_string(TBuiltinCall& c) {
  WriteEngineRegString(ArgString(c, 0), ArgString(c, 1));
  return ReturnInt(c, 0);
}
int reg_read_int(TBuiltinCall& c) { return ReturnInt(c, ReadEngineRegInt(ArgString(c, 0), ArgInt(c, 1))); }
int reg_read_string(TBuiltinCall& c) {
  return ReturnString(c, ReadEngineRegString(ArgString(c, 0), ArgString(c, 1)));
}

// Tests for not being product mode, so a run mode added later counts as development unless this
// line changes.
bool Developing() { return GetRunMode() != kRunProduct; }
// The caller has already read the option when the mode is tested; product mode hides the value but
// does not skip the read. A stored 1 gives 1 in development and 0 in product mode.
int DevOption(TBuiltinCall& c, int32_t value) { return ReturnInt(c, Developing() ? value : 0); }

int is_development_mode(TBuiltinCall& c) { return ReturnInt(c, Developing() ? 1 : 0); }
// The client size is not gated by the run mode, so scripts get the real setting in product mode
// too.
int get_client_width(TBuiltinCall& c) { return ReturnInt(c, GetClientWidthSetting()); }
int get_client_height(TBuiltinCall& c) { return ReturnInt(c, GetClientHeightSetting()); }
int is_report_no_voice(TBuiltinCall& c) { return DevOption(c, GetReprotNoVoice()); }
int is_report_no_pic(TBuiltinCall& c) { return DevOption(c, GetReprotNoPic()); }
int is_log_no_voice(TBuiltinCall& c) { return DevOption(c, GetLogNoVoice()); }
int is_log_no_pic(TBuiltinCall& c) { return DevOption(c, GetLogNoPic()); }

constexpr auto kN = TBuiltinKind::kNormal;
constexpr TBuiltinRow kRows[] = {
    {0x9a1aceca, "reg_write_int", kN, "si", reg_write_int},
    {0xedb64309, "reg_write_string", kN, "ss", reg_write_string},
    {0x80177286, "reg_read_int", kN, "si", reg_read_int},
    {0xa2e45c9c, "reg_read_string", kN, "ss", reg_read_string},
    {0x6e6c641a, "is_development_mode", kN, "", is_development_mode},
    {0xe06200c4, "get_client_width", kN, "", get_client_width},
    {0x8c283f7f, "get_client_height", kN, "", get_client_height},
    {0x067b44a4, "is_report_no_voice", kN, "", is_report_no_voice},
    {0x619de833, "is_report_no_pic", kN, "", is_report_no_pic},
    {0x3d4b9052, "is_log_no_voice", kN, "", is_log_no_voice},
    {0x4b5ac64b, "is_log_no_pic", kN, "", is_log_no_pic},
};

}  // namespace

const TBuiltinFamily kRegistryBuiltins{"registry and queries", kRows};

}  // namespace sorvin
