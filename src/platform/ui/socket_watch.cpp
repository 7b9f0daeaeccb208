#include "platform/ui/socket_watch.h"

#include <fcntl.h>
#include <sys/socket.h>

#include <cerrno>

namespace hx::ui {

SocketWatch::SocketWatch(int socket, uint32_t key, Poller& readers, Poller& writers)
    : socket_(socket),
      copy_(fcntl(socket, F_DUPFD_CLOEXEC, 0)),
      readers_(readers),
      writers_(writers),
      watching_(readers.Add(copy_.get(), Poller::Interest::kReadable, key) &&
                writers.Add(copy_.get(), Poller::Interest::kBecameWritable, key)) {}

SocketWatch::~SocketWatch() {
  readers_.Remove(copy_.get());
  writers_.Remove(copy_.get());
}

std::optional<SocketEvent> SocketWatch::Peek() const {
  char byte = 0;
  const ssize_t count = recv(copy_.get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (count < 0 && (errno == EAGAIN || errno == EINTR)) return std::nullopt;
  return count > 0 ? SocketEvent::kRead : SocketEvent::kClose;
}

Message SocketWatch::MessageFor(SocketEvent event) const {
  return {kSocketMessage, static_cast<uintptr_t>(socket_), static_cast<intptr_t>(event)};
}

}  // namespace hx::ui
