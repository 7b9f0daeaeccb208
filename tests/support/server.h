#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "support/peer.h"
#include "support/server_options.h"

namespace hx::test {

inline constexpr const char* kLoopback = "127.0.0.1";

/// How long the fixture waits for what must happen. Only a failing test waits this long.
inline constexpr std::chrono::seconds kPatience{30};

/// A scriptable server on loopback TCP, with one thread for any number of connections. By itself it agrees a key, says
/// hello, checks each kind of login, serves its two documents and keeps binary data; other requests are only recorded.
/// It needs neither GoogleTest nor the library.
class Server {
 public:
  using Hook = std::function<void(Peer& peer, const Packet& request)>;

  explicit Server(ServerOptions options = {});
  ~Server();

  uint16_t port() const { return port_; }

  /// Lets `hook` answer such requests in the server's place; it may still call `peer.Answer(request)`. A null hook
  /// restores the server's answer. Hooks run on the server's thread with the server locked, so they must not wait.
  void On(uint32_t type, uint32_t subtype, Hook hook);
  /// Leaves such requests unanswered.
  void Ignore(uint32_t type, uint32_t subtype);
  /// Answers each such request with `reply`.
  void Reply(uint32_t type, uint32_t subtype, Packet reply);

  /// Replace the whole document that later fetches get. Nothing is pushed.
  void SetConfig(std::string document);
  void SetStatus(std::string document);

  /// Connects to a listening port on loopback and serves that connection like any other.
  Peer& Dial(uint16_t toPort);

  /// The other end of a client's socket, which must still be open, and the connection that came `index`-th. Both wait
  /// until it is accepted, and throw std::runtime_error after kPatience.
  Peer& PeerOf(int clientSocket);
  Peer& PeerAt(size_t index);
  /// The connections that are open now.
  std::vector<Peer*> OpenPeers() const;

 private:
  friend class Peer;

  std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(mutex_); }
  void Run();
  Peer& Serve(OwnedFd socket);
  Peer& WaitForPeer(const std::function<Peer*()>& find);

  mutable std::recursive_mutex mutex_;  // Guards the server and all its peers.
  std::condition_variable_any changed_;
  ServerOptions options_;
  std::map<std::pair<uint32_t, uint32_t>, std::shared_ptr<Hook>> hooks_;
  std::map<std::string, std::string> binaryData_;
  OwnedFd epoll_;
  OwnedFd stop_;
  OwnedFd listener_;
  const uint16_t port_;
  std::vector<std::unique_ptr<Peer>> peers_;
  std::thread thread_;
};

}  // namespace hx::test
