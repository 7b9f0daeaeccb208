#include "model/network/network.h"

#include <algorithm>
#include <utility>

#include "core/copy_out.h"
#include "model/server/system_request.h"

namespace hx {

void Network::OnNewServer() {
  rate_ = 0;
  hasBonding_ = 0;
  maxAdapters_ = 0;
  adaptersAllowed_ = false;
  rates_.clear();
  adapters_.clear();
}

void Network::ParseNetwork(XmlElement element) {
  if (!element) return;
  ReadAttribute(element, "Rate", rate_);
  ReadAttribute(element, "HasBonding", hasBonding_);
  adaptersAllowed_ = !ReadAttribute(element, "MaxAdapters", maxAdapters_) || maxAdapters_ > 0;

  rates_.clear();
  for (const XmlElement offer : element.Children("Bandwidth")) {
    const auto rate = offer.Int("Rate");
    if (const char* name = offer.Find("Name"); name && rate) rates_.push_back({*rate, name});
  }
  adapters_.clear();
  for (const XmlElement child : element.Children()) {
    if (child.Name() != "Adapter" && child.Name() != "PoEAdapter") continue;
    if (auto adapter = ReadNetworkAdapter(child)) adapters_.push_back(std::move(*adapter));
  }
}

int32_t Network::GetNetworkInfo(HXAPI_NetworkInfo& info) const {
  if (info.size != sizeof info) return HXAPI_NETWORK_BAD_SIZE;
  info.hasBonding = hasBonding_;
  info.rate = rate_;
  info.adapterCount = static_cast<uint32_t>(adapters_.size());
  info.adaptersAllowed = adaptersAllowed_;
  info.maxAdapters = maxAdapters_;
  return HXAPI_OK;
}

int32_t Network::GetAvailableNetworkRates(HXAPI_NetworkRate* rates, uint32_t& count) const {
  const uint32_t room = std::exchange(count, static_cast<uint32_t>(rates_.size()));
  if (!rates || room < rates_.size()) return HXAPI_NETWORK_RATES_NOT_COPIED;
  int32_t result = HXAPI_OK;
  for (const OfferedRate& offer : rates_) {
    HXAPI_NetworkRate& out = *rates++;
    if (out.size != sizeof out) return HXAPI_NETWORK_BAD_SIZE;
    out.rate = offer.rate;
    if (!CopyTextWhole(offer.name, out.name, out.nameSize)) result = HXAPI_NETWORK_RATE_NAME_NOT_COPIED;
  }
  return result;
}

int32_t Network::GetNetworkAdapter(uint32_t index, HXAPI_NetworkAdapter& out) const {
  if (out.size < HX_END_OF(HXAPI_NetworkAdapter, memberCount)) return HXAPI_NETWORK_BAD_SIZE;
  return index < adapters_.size() ? adapters_[index].CopyOut(out) : HXAPI_NETWORK_BAD_INDEX;
}

int32_t Network::UpdateNetworkInfo(const HXAPI_NetworkInfo* info) {
  if (!info) return HXAPI_NETWORK_NULL;
  if (info->rate != 0 && std::ranges::find(rates_, info->rate, &OfferedRate::rate) == rates_.end()) {
    return HXAPI_NETWORK_RATE_NOT_OFFERED;
  }
  const Request request = BuildSystemRequest(requests_);
  XmlAppendChild(request.body, "Network").Set("Rate", info->rate);
  return requests_.SendRequest(packet::kConfigChange, request, "network rate") ? HXAPI_OK : HXAPI_FAILED;
}

int32_t Network::UpdateNetworkAdapter(const HXAPI_NetworkAdapter* adapter) {
  if (!adapter) return HXAPI_NETWORK_NULL;
  // Only `servesDhcp` may lie outside the host's structure.
  if (adapter->size < HX_END_OF(HXAPI_NetworkAdapter, memberCount)) return HXAPI_FAILED;
  if (!adapter->handle) return HXAPI_NETWORK_HANDLE_NULL;
  const Request request = BuildSystemRequest(requests_);
  if (!WriteNetworkAdapter(*adapter, XmlAppendChild(request.body, "Network"))) return HXAPI_FAILED;
  return requests_.SendRequest(packet::kConfigChange, request, "network adapter") ? HXAPI_OK : HXAPI_FAILED;
}

}  // namespace hx
