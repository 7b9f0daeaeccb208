#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>

namespace hx {

/// 0, or one of the HXAPI_SOCKET_* numbers.
using SocketError = int32_t;

/// The interface's number for an errno value other than 0.
SocketError SocketErrorFromErrno(int code);
/// The system's own words for an errno value, such as "Connection refused".
std::string SystemErrorText(int code);

/// This machine's fully qualified name, as the resolver knows it; empty when it does not tell, or the name is longer
/// than 255 bytes.
std::string GetComputerFqdn();

/// The addresses of all adapters, whatever their kind or state, as dotted texts. Empty when the system does not tell.
std::set<std::string> GetLocalIPv4Addresses();

/// What one read or write did. No bytes without an error, from a read, is the end of the stream.
struct Transfer {
  size_t count = 0;
  SocketError error = 0;
  int cause = 0;  ///< The errno value behind `error`.
};

struct Readiness {
  bool readable = false;  ///< Also after a hang-up or an error, which the read then reports.
  bool writable = false;
  bool urgent = false;
  bool failed = false;  ///< The wait itself failed.
};

/// A non-blocking IPv4 TCP socket. It never raises SIGPIPE and is not inherited across exec.
class Socket {
 public:
  Socket() = default;
  Socket(Socket&& other) noexcept;
  Socket& operator=(Socket&& other) noexcept;
  ~Socket() { Close(); }

  /// Resolves `host`, which may block, and starts connecting. `address` receives "a.b.c.d:port". A failure is told in
  /// a debug line, with the system's reason.
  SocketError Connect(const char* host, uint16_t port, int receiveBufferSize, std::string& address);

  /// Takes over a connected descriptor. After a failure it is still the caller's.
  bool Adopt(int descriptor);
  /// Gives the descriptor up to the caller, leaving this object closed.
  int Release();

  /// Listens on every local IPv4 address at `port` (0 lets the system choose), with the longest queue that the system
  /// allows. After a failure the socket is closed.
  SocketError Listen(uint16_t port);
  /// Takes one waiting connection. `address` and `port` receive the peer's when the system tells them.
  SocketError Accept(Socket& accepted, std::string& address, uint16_t& port) const;

  /// Returns false when the system reported an error; the socket is gone all the same.
  bool Close();

  Transfer Read(std::span<uint8_t> buffer) const;
  Transfer Write(std::span<const uint8_t> bytes) const;

  /// Waits until the socket is readable or, with `wantWrite`, writable. A signal does not end the wait early.
  Readiness Wait(bool wantWrite, uint32_t timeoutMs) const;

  bool isOpen() const { return descriptor_ >= 0; }
  int descriptor() const { return descriptor_; }

 private:
  int descriptor_ = -1;
};

}  // namespace hx
