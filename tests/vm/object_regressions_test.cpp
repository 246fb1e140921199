// Script objects that once broke the loader or the interpreter, replayed the way the fuzz
// target runs them: parsed, installed, started at their entry and run for a bounded number of
// ticks and jumps. Errors are answered Retry a few times, then Cancel, as an author would.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/exit.h"
#include "tests/support/scripted_boxes.h"
#include "tests/vm/interp_fixture.h"

namespace sorvin::test {
namespace {

namespace fs = std::filesystem;

int g_errors = 0;
void AnswerError(const std::string&) {
  if (++g_errors > 32) throw QuitCalled(-1);
}

std::vector<fs::path> RegressionFiles() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(VM_REGRESSIONS_DIR)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

class ObjectRegressions : public InterpFixture {};

TEST_F(ObjectRegressions, EveryKeptInputRunsToABoundedEndWithoutFault) {
  ScriptErrorSink previous = SetScriptErrorSink(AnswerError);
  SetJumpAllowanceForTesting(20000);
  QuitThrows quit;
  ASSERT_FALSE(RegressionFiles().empty());
  for (const fs::path& file : RegressionFiles()) {
    SCOPED_TRACE(file.filename().string());
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TParsedObject parsed;
    if (!ParseScriptObject(bytes, parsed)) continue;  // refused by the loader: nothing runs
    TScriptObject* obj = InstallScriptObject("START.SNO", 0, std::move(parsed), nullptr);
    TScriptThread* main = CreateScriptThread(0);
    main->frames[0].code = obj->entry >= 0 ? obj->code + obj->entry : nullptr;
    g_errors = 0;
    ScriptedBoxes boxes;
    for (int k = 0; k < 4; ++k) boxes.Answer(BoxAnswer::kCancel);
    try {
      for (int tick = 0; tick < 64 && RunTick() == 0; ++tick) {
      }
    } catch (const QuitCalled&) {
    }
    FreeAllThreads();
    FreeAllScriptObjects();
    ClearVarTable(GlobalVariables());
    ClearVarTable(EternalVariables());
    ResetTickState();
  }
  SetJumpAllowanceForTesting(-1);
  SetScriptErrorSink(previous);
}

}  // namespace
}  // namespace sorvin::test
