#include "support/link.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace hx::test {
namespace {

void Check(int result, const char* call) {
  if (result < 0) throw std::system_error(errno, std::generic_category(), call);
}

void TurnOn(int socket, int level, int option) {
  const int on = 1;
  Check(setsockopt(socket, level, option, &on, sizeof on), "setsockopt");
}

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

uint16_t Port(int socket, decltype(&getsockname) getName) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  return getName(socket, reinterpret_cast<sockaddr*>(&address), &size) == 0 ? ntohs(address.sin_port) : uint16_t{0};
}

}  // namespace

int OwnedFd::Release() { return std::exchange(fd_, -1); }

void OwnedFd::Close() {
  if (fd_ >= 0) close(Release());
}

OwnedFd ListenOn(uint16_t port) {
  OwnedFd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  Check(fd.get(), "socket");
  if (port != 0) TurnOn(fd.get(), SOL_SOCKET, SO_REUSEADDR);
  const sockaddr_in address = Loopback(port);
  Check(bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), "bind");
  Check(listen(fd.get(), SOMAXCONN), "listen");
  return fd;
}

OwnedFd ConnectTo(uint16_t port) {
  OwnedFd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  Check(fd.get(), "socket");
  const sockaddr_in address = Loopback(port);
  Check(connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), "connect");
  return fd;
}

uint16_t LocalPort(int socket) { return Port(socket, getsockname); }
uint16_t RemotePort(int socket) { return Port(socket, getpeername); }

Link::Link(OwnedFd socket, int epoll, void* tag, bool singleBytes)
    : socket_(std::move(socket)),
      epoll_(epoll),
      tag_(tag),
      singleBytes_(singleBytes),
      localPort_(LocalPort(socket_.get())),
      remotePort_(RemotePort(socket_.get())) {
  TurnOn(socket_.get(), IPPROTO_TCP, TCP_NODELAY);
  epoll_event event{0, {tag_}};
  Check(epoll_ctl(epoll_, EPOLL_CTL_ADD, socket_.get(), &event), "epoll_ctl");
  Watch();
}

void Link::Write(std::string bytes) {
  if (closed() || finished_ || bytes.empty()) return;
  unsentBytes_ += bytes.size();
  output_.push_back(std::move(bytes));
  Flush();
}

void Link::Flush() {
  if (closed()) return;
  while (!output_.empty()) {
    const std::string& first = output_.front();
    const size_t size = singleBytes_ ? 1 : first.size() - writtenOfFirst_;
    const ssize_t written = send(socket_.get(), first.data() + writtenOfFirst_, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (written < 0) {
      // The client's last requests may still wait to be read, so a failed write does not close the link.
      if (errno != EAGAIN && errno != EINTR) {
        DropOutput();
        finished_ = true;
      }
      break;
    }
    unsentBytes_ -= static_cast<size_t>(written);
    writtenOfFirst_ += static_cast<size_t>(written);
    if (writtenOfFirst_ == first.size()) {
      output_.pop_front();
      writtenOfFirst_ = 0;
    }
    if (singleBytes_) break;
  }
  if (finished_ && output_.empty()) shutdown(socket_.get(), SHUT_WR);
  Watch();
}

void Link::OnReady(uint32_t epollEvents, std::string& input) {
  Flush();
  const bool broken = epollEvents & (EPOLLERR | EPOLLHUP);
  const bool readable = (epollEvents & EPOLLIN) && !stalled_;
  if (closed() || !(broken || readable)) return;
  char buffer[64 * 1024];
  const ssize_t size = recv(socket_.get(), buffer, sizeof buffer, MSG_DONTWAIT);
  if (size > 0) {
    input.append(buffer, static_cast<size_t>(size));
    // A client holds back a small write until its last one is acknowledged. Delaying that would cost 40 ms each time.
    TurnOn(socket_.get(), IPPROTO_TCP, TCP_QUICKACK);
  } else if (size == 0 || (errno != EAGAIN && errno != EINTR)) {
    Close();
  }
}

void Link::SetStalled(bool stalled) {
  stalled_ = stalled;
  Watch();
}

void Link::Finish() {
  finished_ = true;
  Flush();
}

void Link::Abort() {
  if (closed()) return;
  const linger none{1, 0};
  Check(setsockopt(socket_.get(), SOL_SOCKET, SO_LINGER, &none, sizeof none), "setsockopt");
  Close();
}

bool Link::IsOtherEndOf(int socket) const {
  return remotePort_ == LocalPort(socket) && localPort_ == RemotePort(socket);
}

void Link::Watch() {
  const uint32_t wanted = (stalled_ ? 0 : uint32_t{EPOLLIN}) | (output_.empty() ? 0 : uint32_t{EPOLLOUT});
  if (closed() || wanted == watched_) return;
  watched_ = wanted;
  epoll_event event{wanted, {tag_}};
  Check(epoll_ctl(epoll_, EPOLL_CTL_MOD, socket_.get(), &event), "epoll_ctl");
}

void Link::DropOutput() {
  output_.clear();
  writtenOfFirst_ = unsentBytes_ = 0;
}

void Link::Close() {
  epoll_ctl(epoll_, EPOLL_CTL_DEL, socket_.get(), nullptr);
  socket_.Close();
  DropOutput();
}

}  // namespace hx::test
