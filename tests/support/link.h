#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace hx::test {

/// Owns a descriptor.
class OwnedFd {
 public:
  explicit OwnedFd(int fd) : fd_(fd) {}
  OwnedFd(OwnedFd&& other) noexcept : fd_(other.Release()) {}
  ~OwnedFd() { Close(); }

  int get() const { return fd_; }
  int Release();
  void Close();

 private:
  int fd_;
};

/// TCP on 127.0.0.1. These throw std::system_error when they fail.
OwnedFd ListenOn(uint16_t port);
OwnedFd ConnectTo(uint16_t port);

/// 0 for a socket that is not connected, or closed.
uint16_t LocalPort(int socket);
uint16_t RemotePort(int socket);

/// The server's end of one TCP connection: bytes in and out, never blocking. Its owner serialises all calls.
class Link {
 public:
  /// Registers the socket with `epoll`, whose events then carry `tag`.
  Link(OwnedFd socket, int epoll, void* tag, bool singleBytes);

  /// Queues `bytes` and writes what the socket takes.
  void Write(std::string bytes);
  /// Writes on, and appends what has arrived to `input`. Closes the link at the end of the stream.
  void OnReady(uint32_t epollEvents, std::string& input);

  void SetStalled(bool stalled);
  /// Ends the stream after the queued bytes. Reading goes on, so the client sees no reset.
  void Finish();
  /// Closes at once, with a reset.
  void Abort();

  bool closed() const { return socket_.get() < 0; }
  bool finished() const { return finished_; }
  size_t unsentBytes() const { return unsentBytes_; }
  bool IsOtherEndOf(int socket) const;

 private:
  void Flush();
  void Watch();
  void DropOutput();
  void Close();

  OwnedFd socket_;
  const int epoll_;
  void* const tag_;
  const bool singleBytes_;
  const uint16_t localPort_;
  const uint16_t remotePort_;
  std::deque<std::string> output_;
  size_t writtenOfFirst_ = 0;
  size_t unsentBytes_ = 0;
  uint32_t watched_ = 0;
  bool stalled_ = false;
  bool finished_ = false;
};

}  // namespace hx::test
