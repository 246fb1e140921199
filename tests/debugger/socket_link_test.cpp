// The engine's end of the link over a real socket pair, pumped as the engine pumps: requests
// are answered through the window's hooks, and anything a debugger must not send closes the
// link without harm.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "debugger/debugger_protocol.h"
#include "debugger/engine_debugger.h"
#include "host/main_window.h"
#include "platform/byte_writer.h"
#include "platform/ipc_socket.h"
#include "vm/exec/run_mode.h"

namespace sorvin::test {
namespace {

// A record header is four 32-bit words, 16 bytes in all: message, two parameters and the kind. In
// a data record the third word is the length of the bytes that follow.
std::string Header(uint32_t m, uint32_t w, uint32_t l, uint32_t kind) {
  ByteWriter out;
  for (uint32_t v : {m, w, l, kind}) out.U32(v);
  return out.Take();
}
// Kind 1 is a request, the one kind the engine accepts from a debugger.
std::string Request(uint32_t m, uint32_t w = 0, uint32_t l = 0) { return Header(m, w, l, 1); }

// Holds the debugger's end of a socket pair while the engine is attached to the other. The
// attachment, the main window and the run mode outlive a single test, so the destructor undoes all
// three.
class SocketLink : public ::testing::Test {
 protected:
  SocketLink() {
    SetRunMode(kRunProduct);  // no debug log in the test folder
    int fds[2];
    EXPECT_TRUE(MakeIpcSocketPair(fds));
    debugger_ = fds[0];
    AttachDebuggerSocketForTesting(fds[1]);
  }
  ~SocketLink() override {
    ForgetDebuggerForTesting();
    ResetMainWindowForTesting();
    ::close(debugger_);
    SetRunMode(previous_);
  }
  void Write(const std::string& bytes) {
    // MSG_NOSIGNAL makes a send to a closed end fail the assertion instead of killing the test
    // program with SIGPIPE.
    ASSERT_EQ(::send(debugger_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
  // Every record the engine wrote until it closed its end (or none waited any more).
  std::vector<IpcRecord> Read(bool* closed) {
    std::vector<IpcRecord> out;
    IpcRecordReader reader(1 << 16);
    char buffer[4096];
    *closed = false;
    for (;;) {
      // Does not block: 0 means the engine closed its end, and -1 here normally means that nothing
      // more is waiting.
      ssize_t n = ::recv(debugger_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n == 0) *closed = true;
      if (n <= 0) break;
      reader.Feed(std::string_view(buffer, static_cast<size_t>(n)));
    }
    // Records are taken out only after all the bytes are fed, so one split between two reads still
    // comes out whole.
    IpcRecord r;
    while (reader.Next(r) == IpcRecordReader::Status::kRecord) out.push_back(r);
    return out;
  }

  int debugger_ = -1;
  // Initialised before the constructor's body changes the mode, so it holds the mode to restore.
  TRunMode previous_ = GetRunMode();
};

TEST_F(SocketLink, ARequestIsAnsweredThroughTheHooksAndCountsAsHandled) {
  // All three go out in one send, and a single pump must split, answer and count them. Each reply
  // carries its result in lparam.
  Write(Request(dbg::kAddBreakpoint, 5, 6) + Request(dbg::kAddBreakpoint, 5, 6) + Request(dbg::kPause));
  EXPECT_EQ(PumpMessages(), 3);
  bool closed = true;
  std::vector<IpcRecord> got = Read(&closed);
  EXPECT_FALSE(closed);
  ASSERT_EQ(got.size(), 3u);
  for (const IpcRecord& r : got) EXPECT_EQ(r.kind, IpcKind::kReply);
  EXPECT_EQ(got[0].lparam, 0u);
  EXPECT_EQ(got[1].lparam, 1u) << "already present";
  EXPECT_EQ(got[2].message, dbg::kPause);
  EXPECT_TRUE(DebuggerAttached());
  EXPECT_EQ(PumpMessages(), 0) << "nothing waits: the poll does not block";
}

TEST_F(SocketLink, HalfARecordWaitsForTheRest) {
  std::string r = Request(dbg::kResume);
  // Seven of the header's 16 bytes: too few to act on, yet they must be kept until the other nine
  // arrive.
  Write(r.substr(0, 7));
  EXPECT_EQ(PumpMessages(), 0);
  Write(r.substr(7));
  EXPECT_EQ(PumpMessages(), 1);
}

struct BadCase {
  const char* what;
  std::string bytes;
};

class MalformedRecords : public SocketLink, public ::testing::WithParamInterface<BadCase> {};

TEST_P(MalformedRecords, CloseTheLinkAfterTheGoodOnesAreAnswered) {
  // The bad record sits between two good ones. The first must still be answered before the link
  // closes, and the second must never be, since nothing after a malformed record is handled.
  Write(Request(dbg::kResume) + GetParam().bytes + Request(dbg::kResume));
  PumpMessages();
  bool closed = false;
  std::vector<IpcRecord> got = Read(&closed);
  EXPECT_TRUE(closed) << GetParam().what;
  ASSERT_EQ(got.size(), 1u) << "only the request before it";
  EXPECT_EQ(got[0].kind, IpcKind::kReply);
  EXPECT_FALSE(DebuggerAttached());
  EXPECT_EQ(PumpMessages(), 0);
  CheckDebuggerBreak(1);  // a closed link breaks nowhere
}

// The cases cover wrong kinds, data records of several sizes, and requests just outside the
// accepted message range or far from it. The last one sets every header word to 0xFFFFFFFF.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedRecords,
    ::testing::Values(BadCase{"kind 0", Header(dbg::kResume, 0, 0, 0)},
                      BadCase{"unknown kind", Header(dbg::kResume, 0, 0, 77)},
                      BadCase{"a notice from the debugger", Header(dbg::kResume, 0, 0, 2)},
                      BadCase{"a reply from the debugger", Header(dbg::kResume, 0, 0, 3)},
                      BadCase{"a data record", Header(0x4A, 1, 4, 4) + "abcd"},
                      BadCase{"an empty data record", Header(0x4A, 1, 0, 4)},
                      BadCase{"an oversized data record", Header(0x4A, 2, 0xFFFFFFFF, 4)},
                      BadCase{"data under another message", Header(0x10, 2, 4, 4) + "abcd"},
                      BadCase{"a window message", Request(0x0010)}, BadCase{"a quit", Request(0x0012)},
                      BadCase{"below the range", Request(dbg::kReady)},
                      BadCase{"above the range", Request(dbg::kLastRequest + 1)},
                      BadCase{"all ones", std::string(16, '\xFF')}));

TEST_F(SocketLink, ADebuggerThatCloses) {
  // The stream ends nine bytes into a header. Shutting down only the write side lets the engine
  // see the end while the test's descriptor stays open.
  Write(Request(dbg::kResume).substr(0, 9));
  ::shutdown(debugger_, SHUT_WR);
  PumpMessages();
  EXPECT_FALSE(DebuggerAttached());
}

// Zero stands for no descriptor, so a missing, empty, negative or overflowing number all give it.
// The switch is matched with its case.
TEST(DebugSwitch, TheNumberAfterTheSwitch) {
  struct Case {
    const char* line;
    int32_t fd;
  } cases[] = {{"", 0},         {"game", 0},      {"/DEBUG:7", 7}, {"game /DEBUG:12", 12},
               {"/DEBUG:0", 0}, {"/DEBUG:-3", 0}, {"/DEBUG:", 0},  {"/DEBUG:99999999999999", 0},
               {"/debug:7", 0}};
  for (const Case& c : cases) EXPECT_EQ(ParseDebugSwitch(c.line), c.fd) << c.line;
}

TEST(DebugSwitch, ADescriptorThatIsNoSocketIsNotAttached) {
  int fds[2];
  // A pipe end is a valid open descriptor, so it can be turned down only for not being a socket.
  ASSERT_EQ(::pipe(fds), 0);
  AttachDebugger("/DEBUG:" + std::to_string(fds[0]));
  EXPECT_FALSE(DebuggerAttached());
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
}  // namespace sorvin::test
