#pragma once

#include <hxapi/network.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/xml.h"

namespace hx {

struct NetworkBondMember {
  std::string handle;
  std::string displayName;
  std::string macAddress;
  bool primary = false;

  bool operator==(const NetworkBondMember&) const = default;
};

/// One of the server's adapters, or a bond of several.
struct NetworkAdapter {
  std::string handle;
  std::string displayName;
  std::string macAddress = "00:00:00:00:00:00";
  // A read adapter holds what the server stated, which is empty for an address that a DHCP adapter leaves out.
  std::string ipAddress = "0.0.0.0";
  std::string netmask = "0.0.0.0";
  std::string gateway = "0.0.0.0";
  std::string dns = "0.0.0.0";
  bool connected = false;
  int32_t linkSpeed = -1;
  bool usesDhcp = false;
  int32_t servesDhcp = -2;
  /// Nothing for an adapter that is no bond.
  std::optional<int32_t> bondType;
  std::vector<NetworkBondMember> members;

  bool operator==(const NetworkAdapter&) const = default;

  void AddBondMember(NetworkBondMember member) { members.push_back(std::move(member)); }
  /// Returns the result of HXAPI_GetNetworkAdapter. The structure's own size has been checked.
  int32_t CopyOut(HXAPI_NetworkAdapter& out) const;
};

/// Nothing for an element that lacks the adapter's names or its settings.
std::optional<NetworkAdapter> ReadNetworkAdapter(XmlElement element);

/// Appends the `Adapter` element that changes or deletes an adapter. False when a text that it needs is null.
bool WriteNetworkAdapter(const HXAPI_NetworkAdapter& adapter, XmlNode parent);

}  // namespace hx
