/*
 * Runs the script loader against real files and an archive in a temporary folder, checking when it
 * reuses a record, refills it or gives up. A test writes assembled objects, calls LoadScriptObject
 * or ExecScriptFile, and looks at the record and at the boxes shown. Loaded objects, read marks,
 * file layer and mounted scenario sets are global, so the fixture clears them around each test.
 * Scripted answers stand in for the user, and a cancelled load comes out as QuitCalled.
 */
#include "vm/objects/script_loader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/file_layer.h"
#include "platform/text_encoding.h"
#include "tests/support/archive_writer.h"
#include "tests/support/assembler.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/temp_folder.h"
#include "tests/vm/vm_fixture.h"
#include "vm/objects/read_marks.h"

namespace sorvin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStart = ".entry main\n.func $init@GLOBAL main\nmain:\n  push_int 1\n  return\n";

// A game folder made current, with the file layer, the objects and the mounted sets reset.
class ScriptLoader : public test::VmFixture {
 protected:
  // The loader is given names relative to the game folder, so the temporary folder becomes the
  // current one before the file layer and the scenario sets are reset.
  void SetUp() override {
    VmFixture::SetUp();
    old_cwd_ = fs::current_path();
    fs::current_path(folder_.path());
    ResetFileLayerForTesting();
    ForgetScenarioSetsForTesting();
  }
  void TearDown() override {
    FreeAllScriptObjects();
    FreeAllReadMarks();
    ResetFileLayerForTesting();
    // The members are destroyed after TearDown, so the process has to leave the temporary folder
    // before folder_ goes away.
    fs::current_path(old_cwd_);
    SetRestartCurrentThread(nullptr);
    VmFixture::TearDown();
  }
  test::TempFolder folder_;
  fs::path old_cwd_;
  test::ScriptedBoxes boxes_;
  test::QuitThrows quit_;
};

TEST_F(ScriptLoader, LoadsFromAScenarioFolderAndReusesTheRecord) {
  std::string path = folder_.Write("scenario/start.sno", test::AssembleOrFail(kStart));
  TScriptObject* obj = LoadScriptObject("start");
  EXPECT_STREQ(obj->name, "START.SNO");
  EXPECT_NE(obj->file_time, 0u);
  EXPECT_EQ(obj->entry, 0);
  // Folder and extension do not count: each of these forms comes down to START.SNO and finds the
  // record already loaded.
  EXPECT_EQ(LoadScriptObject("START.TXT"), obj);
  EXPECT_EQ(LoadScriptObject("data\\start.sno"), obj);
  EXPECT_EQ(ScriptObjectListHead(), obj);
  EXPECT_EQ(obj->next, nullptr);

  // Unchanged time: the file is not read again, so even damage goes unseen.
  auto time = fs::last_write_time(path);
  folder_.Write("scenario/start.sno", "damaged");
  // Writing the damaged bytes changed the time, so the old one is put back to make the file look
  // untouched.
  fs::last_write_time(path, time);
  EXPECT_EQ(LoadScriptObject("start"), obj);
  EXPECT_TRUE(boxes_.shown().empty());

  // A changed time refills the same record.
  folder_.Write("scenario/start.sno", test::AssembleOrFail(".func $init@GLOBAL\n  pop\n  return\n"));
  // Five seconds ahead makes the time differ even if both writes fall within one tick of the file
  // system's clock.
  fs::last_write_time(path, time + std::chrono::seconds(5));
  EXPECT_EQ(LoadScriptObject("start"), obj);
  // The new source names no entry, which reads as -1, and its two instructions take two bytes
  // each.
  EXPECT_EQ(obj->entry, -1);
  EXPECT_EQ(obj->code_size, 4);
}

TEST_F(ScriptLoader, LoadsAnArchiveMemberWithoutAFileTime) {
  ASSERT_TRUE(test::WriteArchiveFile(folder_.Path("scenario3.arc"), test::ArcVersion::kV2,
                                     {{"start.sno", test::AssembleOrFail(kStart)}}));
  TScriptObject* obj = LoadScriptObject("start");
  EXPECT_EQ(obj->file_time, 0u);
  EXPECT_EQ(obj->function_count, 1);
  // A member's time stays 0, and a second load still gives the same record.
  EXPECT_EQ(LoadScriptObject("start"), obj);
}

TEST_F(ScriptLoader, DamagedOrMissingObjectsAskRetryThenCancel) {
  std::string good = test::AssembleOrFail(kStart);
  // The four bytes at offset 24 hold the function count, so zeroing them leaves an object without
  // functions. The other cases spoil the first byte or cut the data short.
  const std::pair<const char*, std::string> cases[] = {
      {"bad magic", "X" + good.substr(1)},
      {"no functions", good.substr(0, 24) + std::string(4, '\0') + good.substr(28)},
      {"truncated code", good.substr(0, good.size() - 1)},
      {"truncated table", good.substr(0, 30)},
  };
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    folder_.Write("scenario/broken.sno", bytes);
    // Every case writes the same path, so what the file layer and the scenario sets remember is
    // dropped first.
    ResetFileLayerForTesting();
    ForgetScenarioSetsForTesting();
    boxes_.Answer(BoxAnswer::kRetry);
    boxes_.Answer(BoxAnswer::kCancel);
    size_t before = boxes_.shown().size();
    EXPECT_THROW(LoadScriptObject("scenario\\broken.txt"), QuitCalled);
    // Two boxes per case: Retry tries the load again and fails again, then Cancel quits.
    ASSERT_EQ(boxes_.shown().size(), before + 2);
    EXPECT_EQ(boxes_.shown().back().text,
              std::string(Jp("SorvinObj : ファイル [scenario\\broken.txt] の読み込みで失敗しました")));
  }
  EXPECT_EQ(ScriptObjectListHead(), nullptr);
  boxes_.Answer(BoxAnswer::kCancel);
  EXPECT_THROW(LoadScriptObject("absent"), QuitCalled);
}

TEST_F(ScriptLoader, ExecScriptFileStartsAtTheEntry) {
  static uint8_t* started;
  static int calls;
  calls = 0;
  // The hook takes a lambda without captures, so the two results are static and calls is cleared
  // above.
  SetRestartCurrentThread([](uint8_t* p) { started = p, ++calls; });
  folder_.Write("scenario/start.sno", test::AssembleOrFail(std::string("pop\n") + kStart));
  folder_.Write("scenario/noentry.sno", test::AssembleOrFail(".func $a@G\nreturn"));
  ExecScriptFile("start");
  // The leading pop takes two bytes and moves main, and with it the entry, to offset 2.
  EXPECT_EQ(started, FindLoadedObject("START.SNO")->code + 2);
  ExecScriptFile("noentry");
  // An object without an entry is reported, yet the thread is still restarted, with a null
  // position.
  EXPECT_EQ(started, nullptr);
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], std::string(Jp("[noentry]実行関数が設定されていません。")));
}

}  // namespace
}  // namespace sorvin
