/*
 * One thread runs an epoll loop over the stop event, the listener and whatever sockets are
 * registered for peers, while other threads add connections and hooks or change documents. A
 * single recursive mutex guards all of that. Each new connection and each handled peer event wakes
 * the threads that wait for a peer.
 */
#include "support/server.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <array>
#include <stdexcept>
#include <system_error>

namespace hx::test {

Server::Server(ServerOptions options)
    : options_(std::move(options)),
      epoll_(epoll_create1(EPOLL_CLOEXEC)),
      stop_(eventfd(0, EFD_CLOEXEC)),
      listener_(ListenOn(options_.port)),
      port_(LocalPort(listener_.get())) {
  // The member's own address tags the event, and Run compares it to tell these two descriptors
  // from a peer.
  for (OwnedFd* fd : {&stop_, &listener_}) {
    epoll_event event{EPOLLIN, {fd}};
    if (epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, fd->get(), &event) != 0) {
      throw std::system_error(errno, std::generic_category(), "epoll_ctl");
    }
  }
  // The thread starts last because Run uses the members above.
  thread_ = std::thread([this] { Run(); });
}

Server::~Server() {
  // The write makes `stop_` readable, which ends Run. The join must come before the members are
  // destroyed.
  eventfd_write(stop_.get(), 1);
  thread_.join();
}

void Server::On(uint32_t type, uint32_t subtype, Hook hook) {
  const auto lock = Lock();
  if (hook) {
    // Whoever holds the shared pointer keeps the hook alive even if On replaces or erases it
    // meanwhile.
    hooks_[{type, subtype}] = std::make_shared<Hook>(std::move(hook));
  } else {
    hooks_.erase({type, subtype});
  }
}

void Server::Ignore(uint32_t type, uint32_t subtype) {
  On(type, subtype, [](Peer&, const Packet&) {});
}

void Server::Reply(uint32_t type, uint32_t subtype, Packet reply) {
  On(type, subtype, [packet = std::move(reply)](Peer& peer, const Packet&) { peer.Push(packet); });
}

void Server::SetConfig(std::string document) {
  const auto lock = Lock();
  options_.config = std::move(document);
}

void Server::SetStatus(std::string document) {
  const auto lock = Lock();
  options_.status = std::move(document);
}

Peer& Server::Dial(uint16_t toPort) { return Serve(ConnectTo(toPort)); }

Peer& Server::PeerOf(int clientSocket) {
  return WaitForPeer([&]() -> Peer* {
    for (auto peer = peers_.rbegin(); peer != peers_.rend(); ++peer) {
      // A connection that ended may have had the same ports, which the system then gave out again.
      if (!(*peer)->link_.closed() && (*peer)->link_.IsOtherEndOf(clientSocket)) return peer->get();
    }
    return nullptr;
  });
}

Peer& Server::PeerAt(size_t index) {
  return WaitForPeer([&] { return index < peers_.size() ? peers_[index].get() : nullptr; });
}

std::vector<Peer*> Server::OpenPeers() const {
  const auto lock = Lock();
  std::vector<Peer*> open;
  for (const auto& peer : peers_) {
    if (!peer->closed()) open.push_back(peer.get());
  }
  return open;
}

void Server::Run() {
  std::array<epoll_event, 64> events;
  for (;;) {
    const int count = epoll_wait(epoll_.get(), events.data(), static_cast<int>(events.size()), -1);
    for (int i = 0; i < count; ++i) {
      const epoll_event event = events[static_cast<size_t>(i)];
      if (event.data.ptr == &stop_) return;
      // Held for the whole event, hooks included. Serve, or a hook that calls OpenPeers, locks
      // again on this thread, hence the recursive mutex.
      const auto lock = Lock();
      if (event.data.ptr == &listener_) {
        OwnedFd socket(accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (socket.get() >= 0) Serve(std::move(socket));
      } else {
        static_cast<Peer*>(event.data.ptr)->OnReady(event.events);
        changed_.notify_all();
      }
    }
  }
}

Peer& Server::Serve(OwnedFd socket) {
  const auto lock = Lock();
  // Peers are held by pointer, so references handed out stay valid when the vector grows.
  Peer& peer = *peers_.emplace_back(std::make_unique<Peer>(*this, std::move(socket)));
  if (options_.offerKey) peer.OfferKey();
  changed_.notify_all();
  return peer;
}

Peer& Server::WaitForPeer(const std::function<Peer*()>& find) {
  auto lock = Lock();
  Peer* peer = nullptr;
  // The wait gives up one level of the mutex, so the caller must not hold it already.
  if (!changed_.wait_for(lock, kPatience, [&] { return (peer = find()) != nullptr; })) {
    throw std::runtime_error("the connection did not reach the server");
  }
  return *peer;
}

}  // namespace hx::test
