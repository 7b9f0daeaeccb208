#include "platform/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <hxapi/connection.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/debug_log.h"

namespace hx {
namespace {

// The resolver's codes are negative and errno values positive, so one table serves both.
constexpr std::pair<int, SocketError> kErrors[] = {
    {ECANCELED, HXAPI_SOCKET_OPERATION_ABORTED},
    {EINTR, HXAPI_SOCKET_INTERRUPTED},
    {EACCES, HXAPI_SOCKET_ACCESS_DENIED},
    {EPERM, HXAPI_SOCKET_ACCESS_DENIED},
    {EINVAL, HXAPI_SOCKET_INVALID_ARGUMENT},
    {EMFILE, HXAPI_SOCKET_TOO_MANY_FILES},
    {ENFILE, HXAPI_SOCKET_TOO_MANY_FILES},
    {EAGAIN, HXAPI_SOCKET_WOULD_BLOCK},
    {EINPROGRESS, HXAPI_SOCKET_WOULD_BLOCK},
    {EBADF, HXAPI_SOCKET_NOT_A_SOCKET},
    {ENOTSOCK, HXAPI_SOCKET_NOT_A_SOCKET},
    {EMSGSIZE, HXAPI_SOCKET_MESSAGE_TOO_LONG},
    {EAFNOSUPPORT, HXAPI_SOCKET_FAMILY_NOT_SUPPORTED},
    {EADDRINUSE, HXAPI_SOCKET_ADDRESS_IN_USE},
    {EADDRNOTAVAIL, HXAPI_SOCKET_ADDRESS_NOT_AVAILABLE},
    {ENODEV, HXAPI_SOCKET_ADDRESS_NOT_AVAILABLE},
    {ENETDOWN, HXAPI_SOCKET_NETWORK_DOWN},
    {ENETUNREACH, HXAPI_SOCKET_NETWORK_UNREACHABLE},
    {ECONNABORTED, HXAPI_SOCKET_CONNECTION_ABORTED},
    {ECONNRESET, HXAPI_SOCKET_CONNECTION_RESET},
    {EPIPE, HXAPI_SOCKET_CONNECTION_RESET},
    {ENOBUFS, HXAPI_SOCKET_NO_BUFFER_SPACE},
    {ENOMEM, HXAPI_SOCKET_NO_BUFFER_SPACE},
    {ENOTCONN, HXAPI_SOCKET_NOT_CONNECTED},
    {ETIMEDOUT, HXAPI_SOCKET_TIMED_OUT},
    {ECONNREFUSED, HXAPI_SOCKET_CONNECTION_REFUSED},
    {EHOSTUNREACH, HXAPI_SOCKET_HOST_UNREACHABLE},
    {EAI_NONAME, HXAPI_SOCKET_HOST_NOT_FOUND},
    {EAI_AGAIN, HXAPI_SOCKET_RESOLVER_TRY_AGAIN},
    {EAI_FAIL, HXAPI_SOCKET_RESOLVER_FAILED},
    {EAI_NODATA, HXAPI_SOCKET_HOST_HAS_NO_ADDRESS},
    {EAI_ADDRFAMILY, HXAPI_SOCKET_HOST_HAS_NO_ADDRESS},
    {EAI_FAMILY, HXAPI_SOCKET_FAMILY_NOT_SUPPORTED},
    {EAI_MEMORY, HXAPI_SOCKET_NO_BUFFER_SPACE},
};

SocketError Translate(int code) {
  for (const auto& [system, ours] : kErrors) {
    if (system == code) return ours;
  }
  return HXAPI_SOCKET_OTHER_ERROR;
}

Transfer ToTransfer(ssize_t result) {
  if (result >= 0) return Transfer{.count = static_cast<size_t>(result)};
  const int cause = errno;
  return Transfer{.error = Translate(cause), .cause = cause};
}

std::string DottedText(const sockaddr_in& address) {
  std::array<char, INET_ADDRSTRLEN> text{};
  inet_ntop(AF_INET, &address.sin_addr, text.data(), text.size());
  return text.data();
}

}  // namespace

SocketError SocketErrorFromErrno(int code) { return Translate(code); }

std::string SystemErrorText(int code) { return std::error_code(code, std::generic_category()).message(); }

std::string GetComputerFqdn() {
  constexpr size_t kMaxLength = 255;
  std::array<char, kMaxLength + 1> name{};
  if (gethostname(name.data(), name.size() - 1) != 0) return {};
  const addrinfo hints{.ai_flags = AI_CANONNAME};
  addrinfo* first = nullptr;
  if (getaddrinfo(name.data(), nullptr, &hints, &first) != 0) return {};
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> results(first, freeaddrinfo);
  const std::string canonical = first->ai_canonname ? first->ai_canonname : "";
  return canonical.size() <= kMaxLength ? canonical : std::string();
}

std::set<std::string> GetLocalIPv4Addresses() {
  ifaddrs* first = nullptr;
  if (getifaddrs(&first) != 0) return {};
  const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> entries(first, freeifaddrs);
  std::set<std::string> addresses;
  for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
    if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET) {
      addresses.insert(DottedText(*reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)));
    }
  }
  return addresses;
}

Socket::Socket(Socket&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

Socket& Socket::operator=(Socket&& other) noexcept {
  const int taken = std::exchange(other.descriptor_, -1);
  Close();
  descriptor_ = taken;
  return *this;
}

SocketError Socket::Connect(const char* host, uint16_t port, int receiveBufferSize, std::string& address) {
  Close();
  const std::string service = std::to_string(port);
  const addrinfo hints{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM, .ai_protocol = IPPROTO_TCP};
  addrinfo* first = nullptr;
  if (const int code = getaddrinfo(host, service.c_str(), &hints, &first)) {
    const int cause = errno;
    DebugLog("resolving %.128s failed: %s", host,
             code == EAI_SYSTEM ? SystemErrorText(cause).c_str() : gai_strerror(code));
    return Translate(code == EAI_SYSTEM ? cause : code);
  }
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> results(first, freeaddrinfo);
  std::string text = DottedText(*reinterpret_cast<const sockaddr_in*>(first->ai_addr)) + ":" + service;

  descriptor_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (descriptor_ < 0) {
    const int cause = errno;
    DebugLog("no socket for %s: %s", text.c_str(), SystemErrorText(cause).c_str());
    return Translate(cause);
  }
  setsockopt(descriptor_, SOL_SOCKET, SO_RCVBUF, &receiveBufferSize, sizeof receiveBufferSize);
  if (connect(descriptor_, first->ai_addr, first->ai_addrlen) != 0 && errno != EINPROGRESS && errno != EINTR) {
    const int cause = errno;
    DebugLog("connecting to %s failed: %s", text.c_str(), SystemErrorText(cause).c_str());
    Close();
    return Translate(cause);
  }
  address = std::move(text);
  return 0;
}

bool Socket::Adopt(int descriptor) {
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags < 0 || fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) != 0) return false;
  fcntl(descriptor, F_SETFD, FD_CLOEXEC);
  Close();
  descriptor_ = descriptor;
  return true;
}

int Socket::Release() { return std::exchange(descriptor_, -1); }

SocketError Socket::Listen(uint16_t port) {
  Close();
  descriptor_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (descriptor_ < 0) return Translate(errno);
  // Lets a handle listen again at once after closing; two listeners on one port still fail.
  const int on = 1;
  setsockopt(descriptor_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_ANY)}};
  if (bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(descriptor_, SOMAXCONN) != 0) {
    const SocketError error = Translate(errno);
    Close();
    return error;
  }
  return 0;
}

SocketError Socket::Accept(Socket& accepted, std::string& address, uint16_t& port) const {
  sockaddr_in peer{};
  socklen_t size = sizeof peer;
  const int descriptor = accept4(descriptor_, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (descriptor < 0) return Translate(errno);
  accepted.Close();
  accepted.descriptor_ = descriptor;
  if (size == sizeof peer && peer.sin_family == AF_INET) {
    address = DottedText(peer);
    port = ntohs(peer.sin_port);
  }
  return 0;
}

bool Socket::Close() {
  if (!isOpen()) return true;
  shutdown(descriptor_, SHUT_WR);
  return close(std::exchange(descriptor_, -1)) == 0;
}

Transfer Socket::Read(std::span<uint8_t> buffer) const {
  return ToTransfer(recv(descriptor_, buffer.data(), buffer.size(), 0));
}

Transfer Socket::Write(std::span<const uint8_t> bytes) const {
  return ToTransfer(send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL));
}

Readiness Socket::Wait(bool wantWrite, uint32_t timeoutMs) const {
  // The wait takes real time, so it cannot be measured on the replaceable clock.
  using std::chrono::milliseconds;
  using std::chrono::steady_clock;
  const auto deadline = steady_clock::now() + milliseconds(timeoutMs);
  pollfd entry{.fd = descriptor_, .events = static_cast<short>(POLLIN | POLLPRI | (wantWrite ? POLLOUT : 0))};
  for (int64_t left = timeoutMs;;) {
    const int ready = poll(&entry, 1, static_cast<int>(std::min<int64_t>(left, INT_MAX)));
    if (ready > 0) break;
    if (ready < 0 && errno != EINTR) return {.failed = true};
    left = std::chrono::ceil<milliseconds>(deadline - steady_clock::now()).count();
    if (left <= 0) return {};
  }
  return {.readable = (entry.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0,
          .writable = (entry.revents & POLLOUT) != 0,
          .urgent = (entry.revents & POLLPRI) != 0};
}

}  // namespace hx
