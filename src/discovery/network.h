#pragma once

#include <string>
#include <vector>

#include "discovery/sockets.h"

namespace hxapi {

/// The network as a discovery object sees it: all local interfaces as one. An empty `nicIp` names every interface.
class network {
 public:
  using NetworkError = hx::ws::NetworkError;
  using SharedBytes = hx::ws::SharedBytes;

  virtual ~network() = default;

  /// Returns 0, the error of the last interface that failed, or -1 when none has the address. A failure sets the text.
  virtual int start(const std::string& nicIp, std::string& errorText) = 0;
  /// Final: no completion runs afterwards.
  virtual void stop() = 0;

  // Completions, and with them the host's callback, run only inside these two. Both return how many ran.
  virtual size_t run(NetworkError& error) = 0;
  virtual size_t poll(NetworkError& error) = 0;

  virtual void send(const SharedBytes& buffer) = 0;
  virtual void handle_send(const SharedBytes& buffer, const NetworkError& error) = 0;
  virtual void receive() = 0;
  virtual void handle_receive(const SharedBytes& buffer, const NetworkError& error, size_t count) = 0;
  virtual void send_announcement(const SharedBytes& buffer) = 0;
  virtual void handle_send_announcement(const SharedBytes& buffer, const NetworkError& error) = 0;
  virtual void receive_multicast() = 0;
  virtual void handle_receive_multicast(const SharedBytes& buffer, const NetworkError& error, size_t count) = 0;

  /// Returns 0, or -1 when no interface has the address.
  virtual int respond_with(const std::string& nicIp, const std::vector<std::string>& types,
                           const std::vector<std::string>& xaddrs, bool addScheme,
                           const std::vector<std::string>& scopes) = 0;
  virtual void announce(bool hello) = 0;

  virtual void retrieve_detected_nic_ips(std::vector<std::string>& addresses) = 0;
};

}  // namespace hxapi
