#pragma once

#include <optional>

#include "platform/ui/message.h"
#include "platform/ui/poller.h"

namespace hx::ui {

/// Keeps a socket in two pollers, which must outlive it. It does so through a descriptor of its own, because a poller
/// cannot let go of one that was closed, and its number may by then be another socket's.
class SocketWatch {
 public:
  SocketWatch(int socket, uint32_t key, Poller& readers, Poller& writers);
  ~SocketWatch();

  bool isWatching() const { return watching_; }

  /// What a read would find now: bytes (kRead), the end (kClose) or nothing.
  std::optional<SocketEvent> Peek() const;
  Message MessageFor(SocketEvent event) const;

 private:
  int socket_;
  Descriptor copy_;
  Poller& readers_;
  Poller& writers_;
  bool watching_;
};

}  // namespace hx::ui
