#pragma once

#include "connection/request_sender.h"
#include "model/network/network_adapter.h"

namespace hx {

/// The server's network adapters and its limit on bandwidth.
class Network {
 public:
  explicit Network(RequestSender& requests) : requests_(requests) {}

  /// Takes the `Network` element of a configuration's server, which may be absent.
  void ParseNetwork(XmlElement element);
  /// A new connection's first configuration is about to be applied: nothing of another server's remains.
  void OnNewServer();

  // These return the results of the exports of the same names.
  int32_t GetNetworkInfo(HXAPI_NetworkInfo& info) const;
  int32_t GetAvailableNetworkRates(HXAPI_NetworkRate* rates, uint32_t& count) const;
  int32_t GetNetworkAdapter(uint32_t index, HXAPI_NetworkAdapter& out) const;
  int32_t UpdateNetworkInfo(const HXAPI_NetworkInfo* info);
  int32_t UpdateNetworkAdapter(const HXAPI_NetworkAdapter* adapter);

 private:
  struct OfferedRate {
    int32_t rate;
    std::string name;
  };

  RequestSender& requests_;
  int32_t rate_ = 0;
  int32_t hasBonding_ = 0;
  int32_t maxAdapters_ = 0;
  bool adaptersAllowed_ = false;
  std::vector<OfferedRate> rates_;
  std::vector<NetworkAdapter> adapters_;
};

}  // namespace hx
