/*
 * Brings an external debugger's requests from a socket into the main window procedure and sends
 * the answers back. AttachDebugger adopts the descriptor, sets the hook and the poll, then runs
 * the handshake. Each poll cuts the arrived bytes into records and passes every request to
 * MainWndProc; HandleDebuggerMessage picks it up there, lets the link answer and leaves the reply
 * as the hook result, which the poll writes out. All of this goes through g_link, and while that
 * is null the public calls have no effect.
 */
#include "debugger/engine_debugger.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "debugger/debugger_link.h"
#include "debugger/debugger_protocol.h"
#include "debugger/script_vm_view.h"
#include "host/main_window.h"
#include "platform/clock.h"
#include "platform/exit.h"
#include "platform/ipc_socket.h"
#include "platform/process.h"
#include "platform/sjis.h"
#include "vm/dispatch/vm_host.h"
#include "vm/errors/debug_log.h"

namespace sorvin {
namespace {

constexpr std::string_view kDebugSwitch = "/DEBUG:";
// Text after the number does no harm, as strtol stops at the first character that is not a digit:
// "/DEBUG:7 /X" gives 7.
constexpr size_t kSwitchDigits = 13;
// The debugger sends no data records; a header is all a request needs.
constexpr uint32_t kMaxPeerData = 0;

class SocketPort : public DebuggerPort {
 public:
  explicit SocketPort(std::unique_ptr<IpcSocket> socket) : socket_(std::move(socket)) {}

  void Notify(uint32_t message, uint32_t wparam, uint32_t lparam) override {
    Write({message, wparam, lparam, IpcKind::kNotice, {}});
  }
  void SendData(uint32_t data_kind, std::string_view bytes) override { Write(IpcData(data_kind, bytes)); }
  int32_t Pump() override {
    // A termination signal during a wait is served as the interpreter's own pump would.
    if (TerminationRequested()) GetVmHost().PumpMessages();
    return PumpMessages();
  }
  void Idle() override { SleepMs(1); }
  bool Open() override { return socket_ != nullptr; }

  // Every request that has arrived whole goes through the window's hooks; its reply follows
  // the data records written while it was handled.
  int32_t Poll() {
    // Handling a request may pump messages and so come back here through PollDebuggerLink. The
    // nested call returns 0, which keeps the reader and the order of replies to a single loop.
    if (!socket_ || polling_) return 0;
    polling_ = true;
    // The end of the stream is only noted here, so requests that arrived before the debugger
    // closed are still handled; the link is closed after the loop.
    bool peer_open = socket_->ReadAvailable(reader_);
    int32_t handled = 0;
    IpcRecord r;
    std::string why;
    // Tested on each round because a failed write during a request closes the socket.
    while (socket_) {
      IpcRecordReader::Status st = reader_.Next(r, &why);
      if (st == IpcRecordReader::Status::kNeedMore) break;
      if (st == IpcRecordReader::Status::kBad) {
        Close(why);
        break;
      }
      // A record outside 0xA003 to 0xA014, or of another kind, ends the link instead of being
      // skipped.
      if (r.kind != IpcKind::kRequest || r.message < dbg::kFirstRequest || r.message > dbg::kLastRequest) {
        Close("unexpected record (kind " + std::to_string(static_cast<uint32_t>(r.kind)) + ", message " +
              std::to_string(r.message) + ")");
        break;
      }
      LResult result = MainWndProc(GetMainWindow(), r.message, r.wparam, static_cast<LParam>(r.lparam));
      ++handled;
      // The result is cut to 32 bits and travels unsigned, so kRefused (-1) goes out as
      // 0xFFFFFFFF.
      Write({r.message, 0, static_cast<uint32_t>(static_cast<int32_t>(result)), IpcKind::kReply, {}});
    }
    if (!peer_open && socket_) Close("the debugger closed the link");
    polling_ = false;
    return handled;
  }

 private:
  void Write(const IpcRecord& r) {
    // After a failed write socket_ is null, so later writes are dropped silently and the closing
    // is reported once.
    if (socket_ && !socket_->Write(r)) Close("the debugger stopped reading");
  }
  void Close(const std::string& why) {
    std::string text = "debugger link closed: " + why;
    std::fprintf(stderr, "%s\n", text.c_str());
    WriteDebugLog(text);
    socket_.reset();
  }

  std::unique_ptr<IpcSocket> socket_;
  IpcRecordReader reader_{kMaxPeerData};
  bool polling_ = false;
};

// The link is given the port and the view, so both are declared before it: they are built first
// and destroyed last.
struct EngineLink {
  explicit EngineLink(std::unique_ptr<IpcSocket> socket) : port(std::move(socket)), link(port, view) {}
  SocketPort port;
  ScriptVmView view;
  DebuggerLink link;
};

// Never destroyed: the exit handlers and a quit from inside a request still reach it.
EngineLink* g_link = nullptr;

int32_t PollDebuggerLink() { return g_link ? g_link->port.Poll() : 0; }

bool Install(int fd) {
  std::string why;
  std::unique_ptr<IpcSocket> socket = IpcSocket::Adopt(fd, &why);
  if (!socket) {
    std::fprintf(stderr, "debugger link not attached: %s\n", why.c_str());
    return false;
  }
  delete g_link;
  g_link = new EngineLink(std::move(socket));
  AddWindowHook(HandleDebuggerMessage);
  SetMessageSourcePoll(PollDebuggerLink);
  return true;
}

}  // namespace

int32_t ParseDebugSwitch(std::string_view command_line) {
  size_t at = sjis::Find(command_line, kDebugSwitch);
  if (at == std::string_view::npos) return 0;
  std::string digits(command_line.substr(at + kDebugSwitch.size(), kSwitchDigits));
  long n = std::strtol(digits.c_str(), nullptr, 10);
  // Zero, negative and too large numbers and text without digits all give 0, so descriptor 0
  // itself cannot be named.
  return n > 0 && n <= INT32_MAX ? static_cast<int32_t>(n) : 0;
}

void AttachDebugger(std::string_view command_line) {
  int32_t fd = ParseDebugSwitch(command_line);
  if (fd == 0 || !Install(fd)) return;
  // Registered before the handshake, so an exit while Start is still waiting also reaches
  // DetachDebugger.
  AtExit(DetachDebugger);
  // There is one engine window; its stand-in handle is 1.
  g_link->link.Start(GetMainWindow() ? 1 : 0);
}

bool DebuggerAttached() { return g_link && g_link->port.Open(); }

void CheckDebuggerBreak(int32_t line) {
  if (g_link) g_link->link.CheckBreak(line);
}

void DetachDebugger() {
  if (g_link) g_link->link.Detach();
}

int32_t HandleDebuggerMessage(Window*, uint32_t message, WParam wParam, LParam lParam) {
  if (!g_link || message < dbg::kResume || message > dbg::kLastRequest) return 0;
  int32_t reply = 0;
  if (!g_link->link.HandleMessage(message, static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam),
                                  &reply))
    return 0;
  // The return value only tells whether the message was taken; the reply itself travels
  // separately.
  SetHookResult(reply);
  return 1;
}

void AttachDebuggerSocketForTesting(int fd) { Install(fd); }

void ForgetDebuggerForTesting() {
  if (!g_link) return;
  // The hook and the poll go first, so neither is still registered when the link is deleted.
  RemoveWindowHook(HandleDebuggerMessage);
  SetMessageSourcePoll(nullptr);
  delete g_link;
  g_link = nullptr;
}

}  // namespace sorvin
