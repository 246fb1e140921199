// One end of a Unix-domain stream socket that carries IPC records. Reads never block; a write
// waits for room a bounded time, as a peer that stops reading must not hold the engine forever.
#pragma once

#include <memory>
#include <string>

#include "platform/ipc_record.h"

namespace sorvin {

class IpcSocket {
 public:
  // Takes over an open descriptor, which must be a stream socket: it is made non-blocking and
  // closed on exec (the engine's own children never see it). Null (with the reason) otherwise;
  // the descriptor is then left as it was.
  static std::unique_ptr<IpcSocket> Adopt(int fd, std::string* why = nullptr);
  ~IpcSocket();
  IpcSocket(const IpcSocket&) = delete;
  IpcSocket& operator=(const IpcSocket&) = delete;

  // Moves every byte waiting now into the reader. False when the peer has closed its end or
  // the socket failed (what was read before still reaches the reader).
  bool ReadAvailable(IpcRecordReader& reader);
  // Waits up to timeout_ms (-1: no limit) until bytes or the peer's end can be read.
  bool WaitReadable(int timeout_ms);
  // The whole record or nothing usable: false when the peer is gone or took no bytes for
  // kWriteLimitMs.
  bool Write(const IpcRecord& record);

  int fd() const { return fd_; }
  static constexpr int kWriteLimitMs = 10000;

 private:
  explicit IpcSocket(int fd) : fd_(fd) {}
  int fd_;
};

// A connected pair for a debugger and the engine it starts: fds[0] stays with the caller
// (closed on exec), fds[1] is inherited by the child. False when the system refuses.
bool MakeIpcSocketPair(int fds[2]);

}  // namespace sorvin
