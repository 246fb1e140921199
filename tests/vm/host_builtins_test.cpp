// The scripts' host built-ins through the dispatcher: message boxes built from values, text
// files of the data sets, values under the game's key, queries, drops, web addresses, extra
// data sets and the text-entry dialog.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host/file_layer.h"
#include "host/settings_env.h"
#include "host/settings_options.h"
#include "platform/desktop_open.h"
#include "platform/settings_store.h"
#include "platform/text_encoding.h"
#include "platform/text_entry.h"
#include "tests/support/archive_writer.h"
#include "tests/support/scripted_boxes.h"
#include "tests/support/temp_folder.h"
#include "tests/vm/core_builtins_fixture.h"
#include "vm/exec/run_mode.h"

namespace sorvin::test {
namespace {

class HostBuiltins : public CoreBuiltinsFixture {
 protected:
  void SetUp() override {
    CoreBuiltinsFixture::SetUp();
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    // Comes after the change of directory, so that the file layer starts afresh with the temporary
    // folder as working directory.
    ResetFileLayerForTesting();
    SetSettingsRootForTesting(folder_.path() / "settings");
  }
  void TearDown() override {
    ResetFileLayerForTesting();
    ResetSettingsOptionsForTesting();
    // The working directory moves back while folder_ still exists; the member is destroyed only
    // after TearDown.
    std::filesystem::current_path(old_cwd_);
    CoreBuiltinsFixture::TearDown();
  }
  TempFolder folder_;
  std::filesystem::path old_cwd_;
  ScriptedBoxes boxes_;
};

// One row: the built-in to call, the buttons and icon its box must show, the scripted answer, and
// the number the script must get back.
struct BoxCase {
  const char* name;
  BoxButtons buttons;
  BoxIcon icon;
  BoxAnswer answer;
  int32_t result;
};

TEST_F(HostBuiltins, EveryMessageBoxShowsItsButtonsAndIconAndGivesItsResult) {
  using B = BoxButtons;
  using Ic = BoxIcon;
  using A = BoxAnswer;
  // OK, Yes and Retry give 1 where there is a choice, Cancel and No give 0, and a box with only an
  // OK button gives 0.
  const BoxCase cases[] = {
      {"msgbox", B::kOk, Ic::kNone, A::kOk, 0},
      {"msgbox_okcancel", B::kOkCancel, Ic::kNone, A::kOk, 1},
      {"msgbox_okcancel", B::kOkCancel, Ic::kNone, A::kCancel, 0},
      {"msgbox_yesno", B::kYesNo, Ic::kNone, A::kYes, 1},
      {"msgbox_yesno", B::kYesNo, Ic::kNone, A::kNo, 0},
      {"msgbox_retrycancel", B::kRetryCancel, Ic::kNone, A::kRetry, 1},
      {"msgbox_warning", B::kOk, Ic::kExclamation, A::kOk, 0},
      {"msgbox_warning_okcancel", B::kOkCancel, Ic::kExclamation, A::kOk, 1},
      {"msgbox_warning_yesno", B::kYesNo, Ic::kExclamation, A::kNo, 0},
      {"msgbox_question", B::kOk, Ic::kQuestion, A::kOk, 0},
      {"msgbox_question_okcancel", B::kOkCancel, Ic::kQuestion, A::kCancel, 0},
      {"msgbox_question_yesno", B::kYesNo, Ic::kQuestion, A::kYes, 1},
      {"msgbox_question_retrycancel", B::kRetryCancel, Ic::kQuestion, A::kRetry, 1},
      {"msgbox_question_retrycancel2", B::kRetryCancel, Ic::kQuestion, A::kCancel, 0},
      {"msgbox_error", B::kOk, Ic::kStop, A::kOk, 0},
      {"msgbox_error_okcancel", B::kOkCancel, Ic::kStop, A::kOk, 1},
      {"msgbox_error_yesno", B::kYesNo, Ic::kStop, A::kNo, 0},
      {"msgbox_error_retrycancel", B::kRetryCancel, Ic::kStop, A::kRetry, 1},
  };
  for (const BoxCase& c : cases) {
    boxes_.Answer(c.answer);
    // The list of shown boxes grows over the whole loop, so each case checks for exactly one more
    // entry and then looks at the last.
    size_t before = boxes_.shown().size();
    EXPECT_EQ(Call(c.name, {I(3), S("apples")}).i, c.result) << c.name;
    ASSERT_EQ(boxes_.shown().size(), before + 1) << c.name;
    const BoxRequest& r = boxes_.shown().back();
    // Each value is followed by a space, the last one too: 3 and "apples" become "3 apples ".
    EXPECT_EQ(r.text, "3 apples ") << c.name;
    EXPECT_EQ(r.buttons, c.buttons) << c.name;
    EXPECT_EQ(r.icon, c.icon) << c.name;
  }
  // The error boxes are a development aid: they wrote the log too.
  std::ifstream log(folder_.Path("debugout.log"));
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("3 apples"), std::string::npos);
}

// No answer is scripted for the silent boxes: the ones with a choice return 1 as if confirmed,
// even the yes/no one, and the plain one returns 0. Neither a box nor a log file may appear.
TEST_F(HostBuiltins, InProductModeTheErrorBoxesStaySilentAndTheOthersStillAsk) {
  SetRunMode(2);
  const std::pair<const char*, int32_t> silent[] = {{"msgbox_error", 0},
                                                    {"msgbox_error_okcancel", 1},
                                                    {"msgbox_error_yesno", 1},
                                                    {"msgbox_error_retrycancel", 1}};
  for (const auto& [name, result] : silent) EXPECT_EQ(Call(name, {S("x")}).i, result) << name;
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_FALSE(std::filesystem::exists(folder_.Path("debugout.log")));
  boxes_.Answer(BoxAnswer::kNo);
  EXPECT_EQ(Call("msgbox_yesno", {S("still asks")}).i, 0);
  EXPECT_EQ(boxes_.shown().size(), 1u);
}

TEST_F(HostBuiltins, TextFilesReadFieldsAndABadHandleIsReportedByName) {
  // The header line is skipped, quotes are dropped and the text from // on is cut, so the second
  // line yields 10, two and three. The line read that follows then starts at "line rest".
  folder_.Write("update/list.csv", "; header\n10,\"two\",three // note\nline rest\n");
  ASSERT_EQ(RegisterArchiveSource("update", false), 0);
  int32_t h = Call("textfile_open", {S("list.csv")}).i;
  ASSERT_NE(h, 0);
  EXPECT_EQ(Call("textfile_read_int", {I(h)}).i, 10);
  EXPECT_EQ(Call("textfile_read_string", {I(h)}).s, "two");
  EXPECT_EQ(Call("textfile_read_string", {I(h)}).s, "three");
  EXPECT_EQ(Call("textfile_read_line", {I(h)}).s, "line rest");
  // Reading past the end gives an empty text and is no error, as the empty error list below
  // confirms.
  EXPECT_EQ(Call("textfile_read_line", {I(h)}).s, "");
  EXPECT_EQ(Call("textfile_close", {I(h)}).i, 0);
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(Call("textfile_read_int", {I(h)}).i, 0);        // closed
  EXPECT_EQ(Call("textfile_read_line", {I(12345)}).s, "");  // never opened
  Call("textfile_close", {I(h)});
  // One error each for the read after closing, the handle that was never opened and the second
  // close.
  ASSERT_EQ(errors().size(), 3u);
  for (const std::string& e : errors()) EXPECT_NE(e.find("textfile_"), std::string::npos) << e;
}

TEST_F(HostBuiltins, RegistryValuesRoundTripAndMissingOnesGiveTheDefault) {
  EXPECT_EQ(Call("reg_read_int", {S("Score"), I(42)}).i, 42);
  EXPECT_EQ(Call("reg_read_string", {S("Name"), S("nobody")}).s, "nobody");
  Call("reg_write_int", {S("Score"), I(-7)});
  // The bytes 95 5C form one Shift-JIS character whose second byte equals a backslash, so storing
  // must not treat that byte as an escape.
  Call("reg_write_string", {S("Name"), S("\x95\x5C=\nline")});  // a bare '=' or newline cannot inject
  EXPECT_EQ(Call("reg_read_int", {S("Score"), I(42)}).i, -7);
  EXPECT_EQ(Call("reg_read_string", {S("Name"), S("")}).s, "\x95\x5C=\nline");
  // The default of 5 stands in only for a missing value; Name exists by now, so its text is
  // converted instead.
  EXPECT_EQ(Call("reg_read_int", {S("Name"), I(5)}).i, 0);  // a text that is no number reads as 0
}

TEST_F(HostBuiltins, QueriesFollowTheRunMode) {
  EXPECT_EQ(Call("is_development_mode", {}).i, 1);
  EXPECT_EQ(Call("get_client_width", {}).i, GetClientWidthSetting());
  EXPECT_EQ(Call("get_client_height", {}).i, GetClientHeightSetting());
  SetRunMode(2);
  EXPECT_EQ(Call("is_development_mode", {}).i, 0);
  for (const char* q : {"is_report_no_voice", "is_report_no_pic", "is_log_no_voice", "is_log_no_pic"})
    EXPECT_EQ(Call(q, {}).i, 0) << q;
}

TEST_F(HostBuiltins, DropsWallpaperAndExtraDataSets) {
  SetDroppedFile("/home/a.sns");
  // Reading does not use up the drop: the same path comes back a second time below, until mode 2
  // empties it.
  EXPECT_EQ(Call("drop_file_get", {}).s, "/home/a.sns");
  Call("drop_accept", {I(0)});
  EXPECT_EQ(GetDropMode(), 0);
  EXPECT_EQ(Call("drop_file_get", {}).s, "/home/a.sns") << "mode 0 keeps the last drop";
  Call("drop_accept", {I(2)});
  EXPECT_EQ(GetDropMode(), 2);
  EXPECT_EQ(Call("drop_file_get", {}).s, "");
  EXPECT_NE(Call("set_wallpaper", {S("bg.bmp"), I(1)}).i, 0) << "the wallpaper is never set";

  // The archive lies directly in the working folder, not under data, so the mount succeeds only if
  // the directory part of the script's path is ignored. Its member stays invisible until then, and
  // the release finds the set by a name in other letter case.
  ASSERT_TRUE(WriteArchiveFile(folder_.Path("extra.arc"), ArcVersion::kV2, {{"x.png", "png bytes"}}));
  EXPECT_EQ(DataFileExists("x.png"), 0);
  Call("archive_mount", {S("data\\extra.arc")});  // the file-name part names the data set
  EXPECT_EQ(DataFileExists("x.png"), 1);
  Call("archive_release", {S("EXTRA")});
  EXPECT_EQ(DataFileExists("x.png"), 0);
}

TEST_F(HostBuiltins, OpenUrlPrefixesTheSchemeAndPassesTheAddressAsOneArgument) {
  std::string out = folder_.Path("opened.txt");
  std::string script = folder_.Write("opener.sh", "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$#\" > \"$0.out\"\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  std::string previous = SetDesktopOpenerProgram(script);
  Call("open_url", {S("example.com/a b;touch hacked")});
  SetDesktopOpenerProgram(previous);
  std::string got;
  // Waits at most 500 times 10 ms, about five seconds. A file that does not exist yet and one that
  // is still empty both leave the text empty and lead to another try.
  for (int k = 0; k < 500 && got.empty(); ++k) {  // the opener runs on by itself
    std::ifstream f(script + ".out");
    std::getline(f, got);
    if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A count of 1 shows that the space and the semicolon did not split the address. Had a shell
  // interpreted it, touch would have created "hacked" in the working folder.
  EXPECT_EQ(got, "http://example.com/a b;touch hacked|1");
  EXPECT_FALSE(std::filesystem::exists(folder_.Path("hacked")));
}

// Answers at once with a preset text and keeps a copy of the latest request for the test to
// inspect.
class RecordingEntry : public TextEntryBackend {
 public:
  std::string Run(const TextEntryRequest& r) override {
    seen = r;
    return answer;
  }
  TextEntryRequest seen;
  std::string answer;
};

TEST_F(HostBuiltins, EnterStringShowsThePromptAndDefaultAndCutsTheResultOnACharacter) {
  RecordingEntry entry;
  TextEntryBackend* previous = SetTextEntryBackend(&entry);
  entry.answer = "typed";
  EXPECT_EQ(Call("enter_string", {S("Your name?"), S("Taro")}).s, "typed");
  EXPECT_EQ(entry.seen.prompt, "Your name?");
  EXPECT_EQ(entry.seen.default_text, "Taro");
  EXPECT_EQ(entry.seen.caption, GetTitleBarSetting());
  Call("enter_string", {S("only a prompt")});
  // The request before this one carried "Taro", so the empty text shows that a default is not kept
  // from call to call.
  EXPECT_EQ(entry.seen.default_text, "");
  // The text has 513 bytes, with a two-byte character at bytes 511 and 512. A cut after 511 bytes
  // would leave half of it, so the result must stop at the 510 letters. The "b" is a separate
  // literal because it would otherwise be read as another hex digit of the escape.
  entry.answer = std::string(510, 'a') + "\x83\x41" + "b";
  EXPECT_EQ(Call("enter_string", {S("p")}).s, std::string(510, 'a'));
  // The backend is a local object, so the previous one must be back in place before the test
  // returns.
  SetTextEntryBackend(previous);
}

}  // namespace
}  // namespace sorvin::test
