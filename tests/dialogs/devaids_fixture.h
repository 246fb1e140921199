// The developer aids under test: a chosen run mode, a recording process starter instead of real
// programs, a game folder made current with the file layer reset, and a main window record
// whose title and posted messages can be read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/devaids/dev_aids.h"
#include "dialogs/devaids/message_record.h"
#include "dialogs/devaids/variable_watch.h"
#include "host/file_layer.h"
#include "host/main_window.h"
#include "platform/child_process.h"
#include "platform/window_queue.h"
#include "tests/support/temp_folder.h"
#include "vm/exec/run_mode.h"

namespace sorvin::test {

struct StartedChild {
  ChildCommand command;
  ChildExitHandler on_exit;
};

inline std::vector<StartedChild>& StartedChildren() {
  static std::vector<StartedChild> started;
  return started;
}

class DevAidsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(game_.path());
    ResetFileLayerForTesting();
    StartedChildren().clear();
    previous_starter_ = SetChildStarter([](const ChildCommand& c, ChildExitHandler on_exit) {
      StartedChildren().push_back({c, std::move(on_exit)});
      return true;
    });
    SetMainWindow(&window_);
    ClearMessageQueueForTesting();
    SetRunMode(0);
  }
  void TearDown() override {
    SetRunMode(-2);
    UninstallDeveloperAidsForTesting();
    ResetMessageRecordForTesting();
    ResetVariableWatchForTesting();
    ClearMessageQueueForTesting();
    ResetMainWindowForTesting();
    SetChildStarter(previous_starter_);
    ResetFileLayerForTesting();
    std::filesystem::current_path(old_cwd_);
  }

  // The argument vectors started so far.
  static std::vector<std::vector<std::string>> Started() {
    std::vector<std::vector<std::string>> out;
    for (const StartedChild& c : StartedChildren()) out.push_back(c.command.argv);
    return out;
  }

  TempFolder game_;
  Window window_{nullptr, "GAME"};

 private:
  std::filesystem::path old_cwd_;
  ChildStarter previous_starter_ = nullptr;
};

}  // namespace sorvin::test
