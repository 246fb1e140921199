// An assembled game that calls every family of the plain-value and host built-ins, checks each
// result itself and ends with its verdict in the debug log, run headless by the real program.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/engine_process.h"

namespace sorvin::test {
namespace {

// Each check leaves an int on the stack and compares it with the expected value; the first
// that differs logs its number and ends the run.
class ScriptChecks {
 public:
  void Int(const std::string& computes, int expected) {
    ++n_;
    body_ += computes + "  push_int " + std::to_string(expected) + "\n  eq.i\n  jmp_false FAIL" +
             std::to_string(n_) + "\n";
    fails_ += "FAIL" + std::to_string(n_) + ":\n  push_str \"check " + std::to_string(n_) +
              " failed\"\n  syscall_discard debugout 1\n  syscall_discard system_end 0\n  return\n";
  }
  // The string on the stack equals the text (text_cmp gives 0).
  void Text(const std::string& computes, const std::string& expected) {
    Int(computes + "  push_str \"" + expected + "\"\n  syscall text_cmp 2\n", 0);
  }
  void Do(const std::string& lines) { body_ += lines; }
  std::string Program() const {
    return ".entry main\n.func $init@GLOBAL init\ninit:\n  return\nmain:\n" + body_ +
           "  push_str \"all checks passed\"\n  syscall_discard debugout 1\n  syscall_discard system_end 0\n"
           "  return\n" +
           fails_;
  }

 private:
  int n_ = 0;
  std::string body_, fails_;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CoreBuiltinsEndToEnd, AScriptUsingEveryFamilyChecksItsOwnResults) {
  ScriptChecks c;
  // Numbers
  c.Int("  push_int 9\n  push_int 3\n  syscall max 2\n", 9);
  c.Int("  push_int -5\n  syscall abs 1\n", 5);
  c.Int("  push_int 1\n  syscall rand 1\n", 0);
  c.Int("  push_int 77\n  push_int 0\n  syscall get_clock 0\n  syscall clock_progress 3\n", 77);
  // Strings ("ア" "ソ" "表" in CP932, written as escapes the assembler passes through)
  c.Int("  push_str \"\\x83\\x41\\x83\\x5C\\x95\\x5Cab\"\n  syscall text_len 1\n", 5);
  c.Int("  push_str \"Y\"\n  push_str \"xx\\x83\\x41yy\"\n  syscall text_find 2\n", 3);
  c.Text("  push_int 10\n  push_int 2\n  push_str \"abcdef\"\n  syscall text_mid 3\n", "cdef");
  c.Int("  push_int -12\n  syscall int_to_text 1\n  syscall text_to_int 1\n", -12);
  c.Int("  push_str \"a,b,c\"\n  syscall csv_count 1\n", 3);
  c.Text("  push_int 1\n  push_str \" a , b \"\n  syscall csv_field 2\n", "b");
  // Arrays: made, copied and dropped without a report (any report would end the run)
  c.Do("  push_int 3\n  push_int 2\n  syscall int_array_create 2\n  syscall int_array_copy 1\n  pop\n");
  c.Do("  push_int 2\n  syscall string_array_create 1\n  syscall string_array_copy 1\n  pop\n");
  // Variables by name
  c.Do("  push_int 41\n  push_str \"@v\"\n  syscall_discard set_variable 2\n");
  c.Int("  push_str \"@v\"\n  syscall get_variable 1\n", 41);
  // Boxes answer without a window: OK, and No for a question
  c.Int("  push_str \"hello\"\n  syscall msgbox 1\n", 0);
  c.Int("  push_str \"go on?\"\n  syscall msgbox_yesno 1\n", 0);
  // A text file of the data sets
  c.Do("  push_str \"list.csv\"\n  syscall textfile_open 1\n  setd.let.i @f\n");
  c.Int("  load @f\n  syscall textfile_read_int 1\n", 10);
  c.Text("  load @f\n  syscall textfile_read_string 1\n", "two");
  c.Do("  load @f\n  syscall_discard textfile_close 1\n");
  // The game's settings key and the queries
  c.Do("  push_int 5\n  push_str \"E2E\"\n  syscall_discard reg_write_int 2\n");
  c.Int("  push_int 0\n  push_str \"E2E\"\n  syscall reg_read_int 2\n", 5);
  c.Int("  push_int 7\n  push_str \"Missing\"\n  syscall reg_read_int 2\n", 7);
  c.Int("  syscall is_development_mode 0\n", 1);
  c.Int("  syscall get_client_width 0\n", 320);
  // The desktop: drops and the text entry (answered with its default without a window)
  c.Do("  push_int 1\n  syscall_discard drop_accept 1\n");
  c.Text("  syscall drop_file_get 0\n", "");
  c.Text("  push_str \"dflt\"\n  push_str \"name?\"\n  syscall enter_string 2\n", "dflt");

  GameFixture f;
  f.WriteGame(c.Program());
  std::ofstream(f.game() + "/update/list.csv") << "; fields\n10,\"two\"\n";
  EngineRun r = f.Run(f.game(), "");
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  std::string log = ReadText(f.game() + "/debugout.log");
  EXPECT_NE(log.find("all checks passed"), std::string::npos) << log << r.stderr_text;
  EXPECT_EQ(f.Setting("E2E"), "5");
}

}  // namespace
}  // namespace sorvin::test
