// The one list of built-in families: every table sound and apart from the others, registered
// whole by start-up, and a built-in whose handler is not written yet named in the report that a
// calling script gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/engine_builtins.h"
#include "graphics/sprites/sprite.h"
#include "host/crc32.h"
#include "platform/text_encoding.h"
#include "tests/support/assembler.h"
#include "tests/support/vm_families.h"
#include "tests/support/vm_run_state.h"
#include "vm/dispatch/builtin_seam.h"
#include "vm/dispatch/vm_services.h"
#include "vm/errors/debug_log.h"
#include "vm/errors/script_error.h"
#include "vm/errors/script_error_levels.h"
#include "vm/exec/run_mode.h"
#include "vm/exec/script_thread.h"
#include "vm/objects/script_loader.h"
#include "vm/values/value.h"
#include "vm/values/var_table.h"

namespace sorvin::test {
namespace {

bool OnTheList(const TBuiltinFamily* family) {
  auto list = EngineBuiltinFamilies();
  return std::find(list.begin(), list.end(), family) != list.end();
}

TEST(EngineBuiltinFamilies, EveryTableIsSoundAndNoIdOrNameRepeatsAcrossTables) {
  std::map<uint32_t, std::string> ids;
  std::map<std::string, std::string> names;
  for (const TBuiltinFamily* f : EngineBuiltinFamilies()) {
    for (const std::string& problem : CheckBuiltinFamily(*f)) ADD_FAILURE() << problem;
    for (const TBuiltinRow& r : f->rows) {
      auto [id, new_id] = ids.emplace(r.id, f->name);
      EXPECT_TRUE(new_id) << r.name << " of " << f->name << " has the id of a row of " << id->second;
      auto [name, new_name] = names.emplace(r.name, f->name);
      EXPECT_TRUE(new_name) << r.name << " of " << f->name << " is also a row of " << name->second;
    }
  }
}

TEST(EngineBuiltinFamilies, TheVmSuitesRegisterOnlyFamiliesOfTheList) {
  for (const TBuiltinFamily* f : VmLibraryFamilies()) EXPECT_TRUE(OnTheList(f)) << f->name;
}

class EngineRegistration : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearBuiltinRegistry();
    ASSERT_TRUE(RegisterEngineBuiltins());
  }
  void TearDown() override {
    ClearThreadResetHooks();
    SetRestartCurrentThread(nullptr);
    SetErrorContextSource(nullptr);
    SetDebugLogPathResolver(nullptr);
    SetSelfManagingLookup(nullptr);
    SetBuiltinLookup(nullptr);
    SetSpriteClock(nullptr);
    ClearBuiltinRegistry();
  }
};

TEST_F(EngineRegistration, FindsEveryRowOfEveryTableOfTheList) {
  for (const TBuiltinFamily* f : EngineBuiltinFamilies()) {
    for (const TBuiltinRow& r : f->rows) EXPECT_EQ(FindBuiltin(r.id), &r) << r.name << " of " << f->name;
  }
}

struct KnownRow {
  uint32_t id;
  const char* name;
};

// Rows from every family, written or still to be written: the ends of each table and the odd
// ones (the mahjong ids are fixed numbers, two file tests share one row, the channel banks are
// grids). A row still to be written carries no handler; a written one always does.
TEST_F(EngineRegistration, EveryBuiltinOfTheTablesIsKnownByIdAndName) {
  const KnownRow rows[] = {
      {0x09c43040, "view_set"},
      {0x2159ebe0, "screenmode_len_y"},
      {0xc6282f19, "rand"},
      {0x4694366a, "text_hash"},
      {0x4d2d4277, "msgbox"},
      {0x7f01f772, "enter_string"},
      {0x99a5de25, "seen_check"},
      {0xf8004993, "save_point"},
      {0x89ce8c53, "save_thumbnail_draw"},
      {0x9af10167, "loadsave_dialog"},
      {0x7d8b2c41, "font_antialias"},
      {0x35a89417, "fontout"},
      {0xb5a1e3c9, "console_clear"},
      {0x0542e1b7, "console_skip_newline"},
      {0x59180bbb, "console_replay"},
      {0x4133d7a9, "history_resume"},
      {0x4980f82c, "music"},
      {0x884949e0, "sound4"},
      {0x95e3a441, "sound4_get_fn"},
      {0xb2f1993b, "sound_ch_get_fn"},
      {0x94eaeffc, "voice_ch_pan"},
      {0x649cfc79, "sound_file_exist2"},
      {0xf63cb36c, "movie_wait"},
      {0x269bda78, "mj_com_plan_hands"},
      {0xfb7fb744, "mj_com_try_chi"},
      {0xcd111b0e, "select_font_allow"},
      {0x4ea2d1fc, "config_dialog"},
  };
  for (const KnownRow& k : rows) {
    const TBuiltinRow* r = FindBuiltin(k.id);
    ASSERT_NE(r, nullptr) << k.name;
    EXPECT_STREQ(r->name, k.name);
    EXPECT_EQ(r->handler == nullptr, r->kind == TBuiltinKind::kNotYetWritten) << k.name;
  }
}

std::vector<std::string>& Reports() {
  static std::vector<std::string> r;
  return r;
}

std::optional<uint32_t> IdOf(std::string_view name) {
  for (const TBuiltinFamily* f : EngineBuiltinFamilies()) {
    for (const TBuiltinRow& r : f->rows) {
      if (name == r.name) return r.id;
    }
  }
  return std::nullopt;
}

int32_t GlobalInt(const char* name) {
  const TValue* v = FindGlobalVariableByHash(Crc32String(name));
  return v ? v->i : -1;
}

// A script that calls built-ins without handlers: each call is reported through the script-error
// path with the calling line and the built-in's name, gives int 0, and the script goes on.
TEST_F(EngineRegistration, AScriptCallingABuiltinNotYetWrittenIsToldItsName) {
  constexpr const char* kProgram = R"(.entry main
.lines 8
.func $main@T main
main:
  line 3
  push_int 1
  push_str "op01"
  syscall select_font_set 2
  setd.let.i @r
  line 5
  push_int 2
  syscall_discard mj_do_pon 1
  push_int 7
  setd.let.i @after
  return
)";
  AsmOptions options;
  options.builtin_id = IdOf;
  AsmResult assembled = Assemble(kProgram, options);
  ASSERT_TRUE(assembled.ok) << assembled.error;
  TParsedObject parsed;
  std::string why;
  ASSERT_TRUE(ParseScriptObject(std::string(assembled.bytes.begin(), assembled.bytes.end()), parsed, &why))
      << why;

  const int64_t live_before = LiveValueObjects();
  Reports().clear();
  ScriptErrorSink previous = SetScriptErrorSink([](const std::string& t) { Reports().push_back(t); });
  SetRunMode(0);
  StartVmRunState();
  const TScriptObject* object = InstallScriptObject("NYW.SNO", 0, std::move(parsed), nullptr);
  RunEntryBounded(*object, 4, 1000);
  const int32_t result = GlobalInt("@r"), after = GlobalInt("@after");
  EndVmRunState();
  SetRunMode(-2);
  SetScriptErrorSink(previous);

  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(Cp932ToUtf8Lossy(Reports()[0]), "NYW.SNO(3) : select_font_set: この組み込み関数はまだ使えません");
  EXPECT_EQ(Cp932ToUtf8Lossy(Reports()[1]), "NYW.SNO(5) : mj_do_pon: この組み込み関数はまだ使えません");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(after, 7);
  EXPECT_EQ(LiveValueObjects(), live_before);
}

}  // namespace
}  // namespace sorvin::test
