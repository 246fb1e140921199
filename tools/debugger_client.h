// A small external debugger: the other end of the engine's debugger link. It starts the engine
// with one end of a socket pair, answers the handshake and sends the debugger's requests;
// sorvdbg and the tests drive the engine through it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/debugger_protocol.h"
#include "platform/ipc_socket.h"

namespace sorvin::dbg {

struct Reply {
  int32_t result = 0;
  std::vector<IpcRecord> data;  // the data records that came before the reply
};

class DebuggerClient {
 public:
  // Takes over the debugger's end of a connected pair.
  explicit DebuggerClient(std::unique_ptr<IpcSocket> socket) : socket_(std::move(socket)) {}

  // A socket pair for an engine to be started: the client gets one end and *engine_fd the
  // other (inherited by a child, to be closed by the caller once the child runs). Null when
  // the system refuses.
  static std::unique_ptr<DebuggerClient> ForNewEngine(int* engine_fd);
  // The switch that names the engine's end.
  static std::string DebugSwitch(int engine_fd) { return "/DEBUG:" + std::to_string(engine_fd); }

  // The next record from the engine that is not a reply; none when the engine has gone or
  // nothing came within the time.
  std::optional<IpcRecord> NextNotice(int timeout_ms);
  // Waits for the notice with that message number, skipping others.
  bool WaitForNotice(uint32_t message, int timeout_ms);
  // Waits for the next break record, skipping notices.
  std::optional<TDebugBreakRecord> WaitForBreak(int timeout_ms);
  // Sends a request and waits for its reply; none when the engine went away.
  std::optional<Reply> Request(uint32_t message, uint32_t wparam = 0, uint32_t lparam = 0,
                               int timeout_ms = 30000);

  // The handshake up to the engine's ready notice.
  bool WaitForReady(int timeout_ms);
  bool AddBreakpoint(std::string_view object_name, int32_t line);
  // A variable's value record by name ("@x", "#y", "%z"); none when absent.
  std::optional<TDebugValueRecord> ReadVariable(std::string_view name);
  // The characters of a string handle (without the NUL); none when refused.
  std::optional<std::string> ReadString(uint32_t handle);
  bool SetIntVariable(std::string_view name, int32_t value);
  bool Resume() { return Request(kResume).has_value(); }
  bool Continue() { return Request(kContinue).has_value(); }
  // True once the engine has closed its end (every record before it read).
  bool WaitForEnd(int timeout_ms);

 private:
  std::optional<IpcRecord> Receive(int timeout_ms);

  std::unique_ptr<IpcSocket> socket_;
  IpcRecordReader reader_{kMaxEngineData};
  std::vector<IpcRecord> early_;  // notices and data that arrived while a reply was awaited
  bool closed_ = false;
  static constexpr uint32_t kMaxEngineData = 1u << 24;
};

// The key the engine compares: CRC-32 of the upper-case object name.
uint32_t ObjectKey(std::string_view object_name);

}  // namespace sorvin::dbg
