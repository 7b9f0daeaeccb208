#include "support/raw_peer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <span>
#include <system_error>

#include "support/host.h"

namespace hx::test {
namespace {

/// Reads every text that the event's data points to, which a sanitizer then checks.
void TouchTexts(const Event& event) {
  if (event.code != HXAPI_EVENT_MODULES) return;
  const auto list = event.As<HXAPI_ModuleList>();
  size_t total = 0;
  for (const HXAPI_Module& module : std::span(list.modules, list.count)) {
    total += std::strlen(module.name) + std::strlen(module.fileName) + std::strlen(module.version);
  }
  if (total == SIZE_MAX) throw std::runtime_error("impossible texts");
}

}  // namespace

size_t FeedToHandle(std::string_view stream) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) {
    throw std::system_error(errno, std::generic_category(), "socketpair");
  }
  const OwnedFd server(ends[1]);
  Host host;
  host.onEvent = TouchTexts;
  if (HXAPI_SetSocket(host, ends[0]) != HXAPI_OK) {
    close(ends[0]);
    throw std::runtime_error("the handle did not take the socket");
  }

  std::array<char, 1 << 16> sink;
  bool ended = false;
  while (host.isOpen()) {
    if (!stream.empty()) {
      const ssize_t written = send(server.get(), stream.data(), stream.size(), MSG_NOSIGNAL);
      if (written > 0) stream.remove_prefix(static_cast<size_t>(written));
    } else if (!ended) {
      ended = true;
      shutdown(server.get(), SHUT_WR);
    }
    while (read(server.get(), sink.data(), sink.size()) > 0) continue;
    // Short waits once all is written: what is left to do is the handle's.
    HXAPI_Select(host, stream.empty() ? 10 : 0);
  }
  // The exceptions of the callback, if any.
  host.PollUntilClosed();
  return host.events.size();
}

}  // namespace hx::test
