/*
 * Carries IPC records over a stream socket whose descriptor the object owns from Adopt until its
 * destructor closes it. Incoming bytes pass from the socket into an IpcRecordReader, which finds
 * the record borders; outgoing records are encoded whole and sent piece by piece. WaitReadable
 * lets a caller sleep until ReadAvailable has something to do.
 */
#include "platform/ipc_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sorvin {

std::unique_ptr<IpcSocket> IpcSocket::Adopt(int fd, std::string* why) {
  struct stat st {};
  int type = 0;
  socklen_t len = sizeof type;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode) ||
      ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) != 0 || type != SOCK_STREAM) {
    if (why) *why = "descriptor " + std::to_string(fd) + " is not a stream socket";
    return nullptr;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0 || ::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
    if (why) *why = "descriptor " + std::to_string(fd) + " cannot be set up";
    return nullptr;
  }
  return std::unique_ptr<IpcSocket>(new IpcSocket(fd));
}

IpcSocket::~IpcSocket() { ::close(fd_); }

bool IpcSocket::ReadAvailable(IpcRecordReader& reader) {
  char buffer[4096];
  for (;;) {
    ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      reader.Feed(std::string_view(buffer, static_cast<size_t>(n)));
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    // An empty socket is the normal end of the loop and counts as success; other errors mean the
    // connection failed.
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

bool IpcSocket::WaitReadable(int timeout_ms) {
  pollfd p{fd_, POLLIN, 0};
  int n;
  do {
    n = ::poll(&p, 1, timeout_ms);
  } while (n < 0 && errno == EINTR);
  // A hang-up or error also wakes poll, and the next ReadAvailable then reports it.
  return n > 0;
}

bool IpcSocket::Write(const IpcRecord& record) {
  std::string bytes = EncodeIpcRecord(record);
  size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would
    // end the process. If 600 of 1000 bytes are taken, the next send starts at 600.
    ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd_, POLLOUT, 0};
      if (::poll(&p, 1, kWriteLimitMs) > 0 && !(p.revents & (POLLERR | POLLHUP))) continue;
    }
    // Part of the record may already be sent, so no other record can follow on this stream.
    return false;
  }
  return true;
}

bool MakeIpcSocketPair(int fds[2]) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return false;
  ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  return true;
}

}  // namespace sorvin
