/*
 * Turns the byte stream from the engine into answered requests and a queue of other records.
 * Receive is the one place that reads the socket, and everything else is built on it. Request
 * writes a message, then reads until the matching reply; data goes into that reply, while notices
 * and breaks met on the way are kept in early_, which NextNotice empties before it reads more.
 * Once closed_ is set it stays set, and no further request is sent.
 */
#include "tools/debugger_client.h"

#include <chrono>

#include "host/crc32.h"
#include "platform/sjis.h"

namespace sorvin::dbg {
namespace {

using Clock = std::chrono::steady_clock;

// A deadline already passed gives 0 and not a negative number. Parts of a millisecond are cut off,
// so 0.9 ms left also gives 0.
int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

uint32_t ObjectKey(std::string_view object_name) { return Crc32String(sjis::ToUpper(object_name)); }

std::unique_ptr<DebuggerClient> DebuggerClient::ForNewEngine(int* engine_fd) {
  int fds[2];
  if (!MakeIpcSocketPair(fds)) return nullptr;
  std::unique_ptr<IpcSocket> mine = IpcSocket::Adopt(fds[0]);
  if (!mine) return nullptr;
  *engine_fd = fds[1];
  return std::make_unique<DebuggerClient>(std::move(mine));
}

// Complete records already buffered are handed out first, even with a timeout of 0 or after the
// engine has closed its end. The deadline is fixed once, so partial records arriving slowly do not
// extend the wait.
std::optional<IpcRecord> DebuggerClient::Receive(int timeout_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    IpcRecord r;
    IpcRecordReader::Status st = reader_.Next(r);
    if (st == IpcRecordReader::Status::kRecord) return r;
    if (st == IpcRecordReader::Status::kBad || closed_) return std::nullopt;
    if (!socket_->WaitReadable(RemainingMs(deadline))) return std::nullopt;
    // Does not return yet: the loop goes round again to hand out a record that came with the last
    // bytes, and only then gives none.
    if (!socket_->ReadAvailable(reader_)) closed_ = true;
  }
}

std::optional<IpcRecord> DebuggerClient::NextNotice(int timeout_ms) {
  if (!early_.empty()) {
    IpcRecord r = std::move(early_.front());
    early_.erase(early_.begin());
    return r;
  }
  for (;;) {
    std::optional<IpcRecord> r = Receive(timeout_ms);
    // A reply read here belongs to no waiting request, for instance one that timed out earlier, so
    // it is dropped.
    if (!r || r->kind != IpcKind::kReply) return r;
  }
}

bool DebuggerClient::WaitForNotice(uint32_t message, int timeout_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  // Whatever is skipped is used up. A break that comes before the awaited notice is not there for
  // a later WaitForBreak.
  while (std::optional<IpcRecord> r = NextNotice(RemainingMs(deadline)))
    if (r->kind == IpcKind::kNotice && r->message == message) return true;
  return false;
}

std::optional<TDebugBreakRecord> DebuggerClient::WaitForBreak(int timeout_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::optional<IpcRecord> r = NextNotice(RemainingMs(deadline))) {
    TDebugBreakRecord b;
    if (r->kind == IpcKind::kData && r->wparam == kDataBreak && DecodeBreakRecord(r->data, b)) return b;
  }
  return std::nullopt;
}

std::optional<Reply> DebuggerClient::Request(uint32_t message, uint32_t wparam, uint32_t lparam,
                                             int timeout_ms) {
  if (closed_ || !socket_->Write({message, wparam, lparam, IpcKind::kRequest, {}})) return std::nullopt;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  Reply reply;
  while (std::optional<IpcRecord> r = Receive(RemainingMs(deadline))) {
    if (r->kind == IpcKind::kReply && r->message == message) {
      reply.result = static_cast<int32_t>(r->lparam);
      return reply;
    }
    // A break or a notice may come before the reply; it waits for NextNotice.
    if (r->kind == IpcKind::kData && r->wparam != kDataBreak)
      reply.data.push_back(std::move(*r));
    else
      early_.push_back(std::move(*r));
  }
  return std::nullopt;
}

bool DebuggerClient::WaitForReady(int timeout_ms) { return WaitForNotice(kReady, timeout_ms); }

bool DebuggerClient::AddBreakpoint(std::string_view object_name, int32_t line) {
  std::optional<Reply> r = Request(kAddBreakpoint, ObjectKey(object_name), static_cast<uint32_t>(line));
  return r && r->result == 0;
}

std::optional<TDebugValueRecord> DebuggerClient::ReadVariable(std::string_view name) {
  std::optional<Reply> r = Request(kQueryVariable, Crc32String(name));
  TDebugValueRecord v;
  if (!r || r->result != 0 || r->data.size() != 1 || r->data[0].wparam != kDataValue ||
      !DecodeValueRecord(r->data[0].data, v))
    return std::nullopt;
  return v;
}

std::optional<std::string> DebuggerClient::ReadString(uint32_t handle) {
  std::optional<Reply> r = Request(kQueryString, handle);
  // The empty check protects the pop_back below, which is undefined on an empty string.
  if (!r || r->result != 0 || r->data.size() != 1 || r->data[0].wparam != kDataString ||
      r->data[0].data.empty())
    return std::nullopt;
  std::string text = r->data[0].data;
  text.pop_back();
  return text;
}

bool DebuggerClient::SetIntVariable(std::string_view name, int32_t value) {
  std::optional<Reply> r = Request(kSetVariable, Crc32String(name), static_cast<uint32_t>(value));
  return r && r->result == 0;
}

bool DebuggerClient::WaitForEnd(int timeout_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!closed_) {
    std::optional<IpcRecord> r = Receive(RemainingMs(deadline));
    // No record means either a timeout or a closed link, and closed_ tells them apart. Records
    // read while waiting are thrown away, but those in early_ stay for NextNotice.
    if (!r && !closed_) return false;
  }
  return true;
}

}  // namespace sorvin::dbg
