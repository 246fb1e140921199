/*
 * Runs assembled test scripts against the registered built-ins and collects what they report.
 * Source text is assembled with built-in names looked up in the registry, written into a temporary
 * scenario folder, loaded, started and ticked, while the trace handler appends to one process-wide
 * list that tests compare. The registry must therefore be filled before anything is assembled.
 */
#include "tests/vm/dispatcher_fixture.h"

#include <optional>

#include "host/crc32.h"
#include "host/file_layer.h"
#include "tests/support/vm_families.h"
#include "vm/dispatch/builtin_registry.h"
#include "vm/dispatch/builtin_seam.h"
#include "vm/dispatch/vm_services.h"
#include "vm/errors/debug_log.h"
#include "vm/errors/script_error_levels.h"
#include "vm/events/event_handlers.h"
#include "vm/objects/script_loader.h"

namespace sorvin::test {
namespace {

// With n = 3 and the counter at 0, two calls wait and the third returns 103; an n of 1 or less
// returns on the first call.
int wait_ticks(TBuiltinCall& c) {
  if (++*c.wait_aux < ArgInt(c, 0)) return kBuiltinWait;
  *c.wait_aux = 0;
  return ReturnInt(c, 100 + ArgInt(c, 0));
}

constexpr TBuiltinRow kRows[] = {
    {kTraceId, "trace", TBuiltinKind::kNormal, "*", TraceArgs},
    {kWaitTicksId, "wait_ticks", TBuiltinKind::kNormal, "i", wait_ticks},
};
const TBuiltinFamily kTestFamily{"test", kRows};

std::optional<uint32_t> IdByName(std::string_view name) {
  for (const TBuiltinFamily* f : RegisteredBuiltinFamilies())
    for (const TBuiltinRow& row : f->rows)
      if (name == row.name) return row.id;
  return std::nullopt;
}

}  // namespace

std::vector<std::string>& Trace() {
  static std::vector<std::string> t;
  return t;
}

// Argument 0 is the value pushed last, so push_int 5 followed by push_str "B" records "B,5,". A
// call without arguments still adds an empty text.
int TraceArgs(TBuiltinCall& c) {
  std::string s;
  for (int k = 0; k < c.argc; ++k) {
    if (ArgType(c, k) == kTypeString)
      s += std::string(ArgString(c, k)) + ",";
    else
      s += std::to_string(ArgInt(c, k)) + ",";
  }
  Trace().push_back(s);
  return ReturnInt(c, c.argc);
}

void DispatcherFixture::SetUp() {
  InterpFixture::SetUp();
  old_cwd_ = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  ResetFileLayerForTesting();
  ForgetScenarioSetsForTesting();
  Trace().clear();
  ClearBuiltinRegistry();
  previous_host_ = SetBuiltinHost(&builtin_host);
  InstallVmServices();
  ASSERT_TRUE(RegisterBuiltinFamilies(VmLibraryFamilies()));
  ASSERT_TRUE(RegisterBuiltinFamily(kTestFamily));
}

// The previous host is put back and the folder left as working directory before the members
// builtin_host and folder are destroyed.
void DispatcherFixture::TearDown() {
  SetEventHandlerLock(false);
  ReleaseEventAll();
  InterpFixture::TearDown();
  ClearThreadResetHooks();
  SetRestartCurrentThread(nullptr);
  SetErrorContextSource(nullptr);
  SetDebugLogPathResolver(nullptr);
  SetSelfManagingLookup(nullptr);
  ClearBuiltinRegistry();
  SetBuiltinHost(previous_host_);
  ResetFileLayerForTesting();
  std::filesystem::current_path(old_cwd_);
}

TScriptObject* DispatcherFixture::Object(const std::string& file, const std::string& source) {
  WriteObject(file, source);
  return LoadScriptObject(file);
}

void DispatcherFixture::WriteObject(const std::string& file, const std::string& source) {
  AsmOptions options;
  options.builtin_id = IdByName;
  folder.Write("scenario/" + file + ".sno", AssembleOrFail(source, options));
  // The folder's index is read when it is mounted: mount it afresh to see the new file.
  ResetFileLayerForTesting();
  ForgetScenarioSetsForTesting();
}

// A run that ends in tick 3 gives 3. The limit comes back both when the run ends in the last tick
// and when it is still going.
int DispatcherFixture::RunTicks(int limit) {
  for (int k = 1; k <= limit; ++k)
    if (RunTick() != 0) return k;
  return limit;
}

// The body must end with a newline, because the closing return is appended straight to it. The
// trace is not cleared here, so a second snippet in one test adds to the first.
const std::vector<std::string>& DispatcherFixture::RunSnippet(const std::string& body, int limit) {
  Object("start", ".func $main@T main\nmain:\n" + body + "  return\n");
  Main("$main@T");
  RunTicks(limit);
  return Trace();
}

std::string DispatcherFixture::Code(const std::string& function) {
  return std::to_string(static_cast<int32_t>(Crc32String(function)));
}

}  // namespace sorvin::test
