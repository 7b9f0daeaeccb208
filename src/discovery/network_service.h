#pragma once

#include <list>

#include "discovery/network.h"
#include "discovery/network_interface.h"

namespace hxapi {

/// One interface for each IPv4 address that the machine has at construction, or one on the any-address if it has none.
class boost_asio_network_service final : public network {
 public:
  /// `endpoint` is the identity that every interface announces. The callback must outlive the service.
  boost_asio_network_service(const std::string& endpoint, const std::string& productNamespace, callback& receiver);

  int start(const std::string& nicIp, std::string& errorText) override;
  void stop() override;
  size_t run(NetworkError& error) override { return service_.Run(error); }
  size_t poll(NetworkError& error) override { return service_.Poll(error); }

  void send(const SharedBytes& buffer) override { for_all(&Interface::send, buffer); }
  void handle_send(const SharedBytes& buffer, const NetworkError& error) override {
    for_all(&Interface::handle_send, buffer, error);
  }
  void receive() override { for_all(&Interface::receive); }
  void handle_receive(const SharedBytes& buffer, const NetworkError& error, size_t count) override {
    for_all(&Interface::handle_receive, buffer, error, count);
  }
  void send_announcement(const SharedBytes& buffer) override { for_all(&Interface::send_announcement, buffer); }
  void handle_send_announcement(const SharedBytes& buffer, const NetworkError& error) override {
    handle_send(buffer, error);
  }
  void receive_multicast() override { for_all(&Interface::receive_multicast); }
  void handle_receive_multicast(const SharedBytes& buffer, const NetworkError& error, size_t count) override {
    for_all(&Interface::handle_receive_multicast, buffer, error, count);
  }

  int respond_with(const std::string& nicIp, const std::vector<std::string>& types,
                   const std::vector<std::string>& xaddrs, bool addScheme,
                   const std::vector<std::string>& scopes) override;
  void announce(bool hello) override { for_all(&Interface::announce, hello); }
  void retrieve_detected_nic_ips(std::vector<std::string>& addresses) override;

 private:
  using Interface = boost_asio_network_interface;

  template <typename Operation, typename... Arguments>
  void for_all(Operation operation, const Arguments&... arguments) {
    for (Interface& nic : interfaces_) (nic.*operation)(arguments...);
  }

  hx::ws::IoService service_;
  std::list<Interface> interfaces_;  ///< Pending operations point to them, so they never move.
};

}  // namespace hxapi
