/*
 * Spreads discovery over one interface object per local address, all of them sharing one service_.
 * The constructor fixes the list for the life of the object, and later calls go either to the
 * whole list or to the entries that IsNamed picks.
 */
#include "discovery/network_service.h"

#include <hxapi/base.h>

#include "platform/socket.h"

namespace hxapi {
namespace {

bool IsNamed(const boost_asio_network_interface& nic, const std::string& nicIp) {
  return nicIp.empty() || nic.nic_ip() == nicIp;
}

}  // namespace

boost_asio_network_service::boost_asio_network_service(const std::string& endpoint, const std::string& productNamespace,
                                                       callback& receiver) {
  std::set<std::string> addresses = hx::GetLocalIPv4Addresses();
  addresses.erase("0.0.0.0");
  if (addresses.empty()) addresses.insert("");
  for (const std::string& address : addresses) {
    // service_ is declared before interfaces_, so it exists by now and is destroyed only after the
    // interfaces that refer to it.
    interfaces_.emplace_back(endpoint, productNamespace, address, receiver, service_);
  }
}

int boost_asio_network_service::start(const std::string& nicIp, std::string& errorText) {
  int result = HXAPI_OK;
  bool found = false;
  for (Interface& nic : interfaces_) {
    if (!IsNamed(nic, nicIp)) continue;
    found = true;
    // An error does not end the loop. If the second of three fails, the third is still started and
    // the second's error is returned; of several errors the last one wins.
    if (const int error = nic.start(errorText)) result = error;
  }
  if (found) return result;
  errorText = "No interfaces started";
  return HXAPI_FAILED;
}

void boost_asio_network_service::stop() {
  // The service goes first, so that no completion starts while the interfaces are being stopped.
  service_.Stop();
  for_all(&Interface::stop);
}

int boost_asio_network_service::respond_with(const std::string& nicIp, const std::vector<std::string>& types,
                                             const std::vector<std::string>& xaddrs, bool addScheme,
                                             const std::vector<std::string>& scopes) {
  int result = HXAPI_FAILED;
  for (Interface& nic : interfaces_) {
    if (!IsNamed(nic, nicIp)) continue;
    nic.respond_with(types, xaddrs, addScheme, scopes);
    result = HXAPI_OK;
  }
  return result;
}

void boost_asio_network_service::retrieve_detected_nic_ips(std::vector<std::string>& addresses) {
  addresses.clear();
  for (const Interface& nic : interfaces_) addresses.push_back(nic.nic_ip());
}

}  // namespace hxapi
