// An assembled script shows a Japanese page through the text instructions and replays it from
// the history, with a line-event handler that traces where each line was drawn.
#include <gtest/gtest.h>

#include "graphics/builtins/builtin_families.h"
#include "graphics/builtins/message_vm.h"
#include "graphics/text/history.h"
#include "graphics/text/message_console.h"
#include "graphics/text/message_host.h"
#include "host/crc32.h"
#include "tests/graphics/page_fixture.h"
#include "tests/graphics/text/text_fixture.h"
#include "tests/support/assembler.h"
#include "tests/support/fake_vm_host.h"
#include "tests/support/vm_families.h"
#include "tests/support/vm_run_state.h"
#include "vm/dispatch/builtin_dispatch.h"
#include "vm/errors/script_error.h"
#include "vm/events/event_handlers.h"
#include "vm/exec/run_mode.h"
#include "vm/objects/script_object.h"
#include "vm/values/var_table.h"

namespace sorvin::test {
namespace {

// Shared by the trace built-in, the script error sink and the test body. It lives as long as the
// process, so SetUp empties it.
std::vector<std::string>& Traced() {
  static std::vector<std::string> t;
  return t;
}

// Joins the arguments, each followed by a comma. Argument 0 is the value pushed last, so pushing 7
// and then 0 is recorded as "0,7,".
int trace(TBuiltinCall& c) {
  std::string s;
  for (int k = 0; k < c.argc; ++k) s += std::to_string(ArgInt(c, k)) + ",";
  Traced().push_back(s);
  return ReturnInt(c, 0);
}

// Registers the function (by name code) for the event code, as event_add does for a name.
int on_event(TBuiltinCall& c) {
  // The script pushes the function's name code first and the event code second, which makes the
  // event code argument 0 here.
  AddEventHandler(static_cast<uint32_t>(ArgInt(c, 0)), static_cast<uint32_t>(ArgInt(c, 1)), false);
  return ReturnInt(c, 0);
}

constexpr TBuiltinRow kRows[] = {
    {0x7E570201, "trace", TBuiltinKind::kNormal, "*", trace},
    {0x7E570202, "on_event", TBuiltinKind::kNormal, "ii", on_event},
};
const TBuiltinFamily kTestFamily{"message test", kRows};

// Passes the text, message and control instructions of the running script on to the real message
// code, so that the script drives the console itself and not a stub.
class TextInstructionHost : public FakeVmHost {
 public:
  void ExecuteText(std::string_view text) override { RunTextInstruction(text); }
  void ExecuteMessage() override { RunMessageInstruction(); }
  void ExecuteCtrl(std::string_view code) override { RunControlInstruction(code); }
};

// Gives the assembler the id behind each built-in name in the source. It searches the registered
// families, so SetUp must have registered them before Run assembles anything.
std::optional<uint32_t> IdOf(std::string_view name) {
  for (const TBuiltinFamily* f : RegisteredBuiltinFamilies())
    for (const TBuiltinRow& r : f->rows)
      if (name == r.name) return r.id;
  return std::nullopt;
}

// Prints the 32 bits as a signed number for push_int, so a name code with its top bit set comes
// out negative: 0xFFFFFFFF becomes "-1".
std::string Int(uint32_t v) { return std::to_string(static_cast<int32_t>(v)); }

class MessageScript : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    SetFontMode(0);
    ResetMessageConsoleForTesting();
    ClearHistory();
    // Emptied first so that families registered earlier in the process don't stand in the way of
    // the registrations below, each of which must succeed.
    ClearBuiltinRegistry();
    ASSERT_TRUE(RegisterBuiltinFamilies(VmLibraryFamilies()));
    for (const TBuiltinFamily* f : {&kPageBuiltins, &kMessageBuiltins, &kHistoryBuiltins, &kTestFamily})
      ASSERT_TRUE(RegisterBuiltinFamily(*f));
    InstallBuiltinDispatcher();
    InstallMessageServices();
    // Errors land in the same list as the traced lines, so an unexpected script error makes the
    // comparison in the test fail and shows its text.
    previous_sink_ = SetScriptErrorSink([](const std::string& t) { Traced().push_back("error:" + t); });
    Traced().clear();
  }
  void TearDown() override {
    SetScriptErrorSink(previous_sink_);
    ReleaseEventAll();
    SetMessageScriptHost(nullptr);
    ClearBuiltinRegistry();
    ResetMessageConsoleForTesting();
    ClearHistory();
    TextTest::TearDown();
  }
  // Takes a source text through assembling, parsing and installing, then runs its entry under
  // fixed limits so that a script that hangs cannot hang the test.
  void Run(const std::string& source) {
    AsmOptions options;
    options.builtin_id = IdOf;
    AsmResult assembled = Assemble(source, options);
    ASSERT_TRUE(assembled.ok) << assembled.error;
    TParsedObject parsed;
    ASSERT_TRUE(ParseScriptObject(std::string(assembled.bytes.begin(), assembled.bytes.end()), parsed));
    SetRunMode(0);
    StartVmRunState();
    const TScriptObject* object = InstallScriptObject("MSG.SNO", 0, std::move(parsed), nullptr);
    RunEntryBounded(*object, 8, 100000);
    // Read before EndVmRunState, while the run's variables are still there. A script that stopped
    // before setting @done leaves -1.
    const TValue* done = FindGlobalVariableByHash(Crc32String("@done"));
    done_ = done ? done->i : -1;
    EndVmRunState();
    SetRunMode(-2);
  }

  TextInstructionHost host_;
  int32_t done_ = -1;

 private:
  ScriptErrorSink previous_sink_ = nullptr;
};

TEST_F(MessageScript, APageIsShownLineByLineAndReplayedFromTheHistory) {
  TPage* page = FilledPage24(300, 200, Px{0, 0, 0});
  // Arguments are pushed in reverse, so console_set gets the page, then x 10, y 20, width 200 and
  // height 100. The line handler traces only the y it was given.
  const std::string program = R"(.entry main
.lines 20
.func $main@T main
.func $online@T online
main:
  line 1
  push_int )" + Int(Crc32String("$online@T")) +
                              R"(
  push_int )" + Int(0x47BB540C) +
                              R"(
  syscall_discard on_event 2
  push_int 100
  push_int 200
  push_int 20
  push_int 10
  push_int )" + std::to_string(page->handle) +
                              R"(
  syscall_discard console_set 5
  push_int 20
  push_str "Fake"
  syscall_discard console_font 2
  syscall_discard console_clear 0
  line 2
  text "あいうえおかきくけこさしすせそ"
  message
  ctrl "p"
  push_int 7
  push_int 0
  syscall_discard trace 2
  push_int -1
  syscall_discard console_replay 1
  push_int 7
  setd.let.i @done
  return
online:
  load _y slot=-4
  syscall_discard trace 1
  return
)";
  Run(program);
  EXPECT_EQ(done_, 7);
  // 15 characters fill one line of ten and one of five, at 20 and 45. "0,7," is traced after the
  // page is complete, so the second pair can only come from the replay, which must draw at the
  // same heights.
  EXPECT_EQ(Traced(), (std::vector<std::string>{"20,", "45,", "0,7,", "20,", "45,"}));
  EXPECT_EQ(Console().window_open, 1);  // opened by the message
  // One probe inside each of the two lines, and a third where another line would have started,
  // which must still be the page's black.
  EXPECT_EQ(Get24(page, 12, 22), (Px{255, 255, 255}));
  EXPECT_EQ(Get24(page, 12, 47), (Px{255, 255, 255}));
  EXPECT_EQ(Get24(page, 12, 72), (Px{0, 0, 0}));
}

}  // namespace
}  // namespace sorvin::test
