#pragma once

#include <hxapi/discovery.h>

#include <string>
#include <vector>

#include "discovery/message_builder.h"
#include "discovery/sockets.h"

namespace hxapi {

/// Discovery on one local address. Probes and answers leave from the sending socket, where direct replies arrive;
/// announcements leave from the multicast socket, where the group's datagrams arrive. Nothing is sent or received
/// before a successful start.
class boost_asio_network_interface {
 public:
  using NetworkError = hx::ws::NetworkError;
  using SharedBytes = hx::ws::SharedBytes;

  /// While this many sends wait for the link, further Probes get no answer.
  static constexpr size_t kMaxPendingSends = 64;

  /// An empty `nicIp` is the any-address. The callback and the service must outlive the interface.
  boost_asio_network_interface(std::string endpoint, std::string productNamespace, std::string nicIp,
                               callback& receiver, hx::ws::IoService& service);

  /// Returns 0, or the failing step's error number with its text in `errorText`.
  int start(std::string& errorText);
  /// Says Bye where a Hello is outstanding. The sockets stay open until the interface goes away.
  void stop();

  void send(const SharedBytes& buffer);
  void send_announcement(const SharedBytes& buffer);
  void receive();
  void receive_multicast();

  /// Completes a send on either socket.
  void handle_send(const SharedBytes& buffer, const NetworkError& error);
  void handle_receive(const SharedBytes& buffer, const NetworkError& error, size_t count);
  void handle_receive_multicast(const SharedBytes& buffer, const NetworkError& error, size_t count);

  /// With `addScheme`, each of `xaddrs` is a port on this interface's address.
  void respond_with(const std::vector<std::string>& types, const std::vector<std::string>& xaddrs, bool addScheme,
                    const std::vector<std::string>& scopes);
  /// Sends a Hello or a Bye, when responding.
  void announce(bool hello);

  const std::string& nic_ip() const { return nicIp_; }

 private:
  void answer_probe(hx::ByteView datagram);
  void close_sockets();
  enum class Side { kSend, kReceive };

  void notify_send(const NetworkError& error);
  /// Reports a failure to the callback of its side: a receive failure comes with an empty message.
  void notify_error(const NetworkError& error, Side side);
  void notify_receive(hx::ByteView datagram, const NetworkError& error, const hx::ws::Sender& sender);
  void fail_receive(const NetworkError& error);

  hx::ws::SDiscoveryInfo info_;
  const std::string productNamespace_;
  const std::string nicIp_;
  callback& callback_;
  hx::ws::GroupSocket sendingSocket_;
  hx::ws::GroupSocket multicastSocket_;
  bool responding_ = false;
  bool silent_ = true;  ///< No Hello is outstanding.
  bool started_ = false;
};

}  // namespace hxapi
