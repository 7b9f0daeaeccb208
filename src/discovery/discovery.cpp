#include <hxapi/base.h>
#include <hxapi/discovery.h>

#include <exception>
#include <new>

#include "discovery/message_builder.h"
#include "discovery/network_service.h"
#include "platform/debug_log.h"
#include "platform/settings.h"

namespace hxapi {
namespace {

using Texts = std::vector<std::string>;

const std::string kNotInitialized = "discovery not properly initialized";
const Texts kNoAddresses;

}  // namespace

/// Drives the network for a discovery object and remembers its last failure.
class discovery_impl {
 public:
  explicit discovery_impl(callback& receiver)
      : settingIsValid_(hx::settings::DiscoveryNamespace(productNamespace_)),
        network_(std::make_unique<boost_asio_network_service>(hx::ws::NewUuid(), productNamespace_, receiver)) {}

  ~discovery_impl() {
    try {
      stop();
    } catch (const std::exception& failure) {
      hx::DebugLog("Bye not sent: %s", failure.what());
    }
  }

  int start(const std::string& nicIp) {
    if (!settingIsValid_) return set_error(HXAPI_FAILED, "HXAPI_DISCOVERY_NAMESPACE is malformed");
    std::string text;
    const int result = network_->start(nicIp, text);
    return set_error(result, text);
  }

  void stop() { network_->stop(); }
  int run() { return drive(&network::run); }
  int poll() { return drive(&network::poll); }

  void probe(const std::string& types) {
    network_->send(std::make_shared<hx::Bytes>(hx::ws::BuildProbe(productNamespace_, types)));
    network_->receive();
  }

  void respond_with(const Texts& types, const Texts& xaddrs, const Texts& scopes) {
    network_->respond_with("", types, xaddrs, /*addScheme=*/true, scopes);
  }

  int respond_with(const std::string& nicIp, const Texts& types, const Texts& xaddrs, const Texts& scopes) {
    const int result = network_->respond_with(nicIp, types, xaddrs, /*addScheme=*/false, scopes);
    return set_error(result, "no nic found with the ip provided");
  }

  const Texts& retrieve_detected_nic_ips() {
    network_->retrieve_detected_nic_ips(addresses_);
    return addresses_;
  }

  const std::string& last_error_message() const { return lastError_->message(); }

 private:
  int drive(size_t (network::*operation)(network::NetworkError&)) {
    network::NetworkError error;
    (*network_.*operation)(error);
    return set_error(error.number, error.text);
  }

  /// Returns `result`, and records it if it is a failure.
  int set_error(int result, const std::string& text) {
    if (result != HXAPI_OK) lastError_ = std::make_unique<error_code>(result, text);
    return result;
  }

  std::string productNamespace_;
  const bool settingIsValid_;
  const std::unique_ptr<network> network_;
  Texts addresses_;
  std::unique_ptr<error_code> lastError_ = std::make_unique<error_code>();
};

discovery::discovery(callback& receiver) : impl_(new (std::nothrow) discovery_impl(receiver)) {}

discovery::~discovery() = default;

int discovery::start() { return start({}); }

int discovery::start(const std::string& nic_ip) { return impl_ ? impl_->start(nic_ip) : HXAPI_FAILED; }

void discovery::stop() {
  if (impl_) impl_->stop();
}

int discovery::run() { return impl_ ? impl_->run() : HXAPI_FAILED; }

int discovery::poll() { return impl_ ? impl_->poll() : HXAPI_FAILED; }

void discovery::probe(const std::string& types) {
  if (impl_) impl_->probe(types);
}

void discovery::respond_with(const Texts& types, const Texts& xaddrs, const Texts& scopes) {
  if (impl_) impl_->respond_with(types, xaddrs, scopes);
}

int discovery::respond_with(const std::string& nic_ip, const Texts& types, const Texts& xaddrs, const Texts& scopes) {
  return impl_ ? impl_->respond_with(nic_ip, types, xaddrs, scopes) : HXAPI_FAILED;
}

const Texts& discovery::retrieve_detected_nic_ips() {
  return impl_ ? impl_->retrieve_detected_nic_ips() : kNoAddresses;
}

const std::string& discovery::last_error_message() { return impl_ ? impl_->last_error_message() : kNotInitialized; }

}  // namespace hxapi
