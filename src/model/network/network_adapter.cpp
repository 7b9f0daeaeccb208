#include "model/network/network_adapter.h"

#include <span>

#include "core/copy_out.h"

namespace hx {
namespace {

/// Adapters and the members of a bond are named alike.
bool ReadNames(XmlElement element, auto& out) {
  return ReadAttribute(element, "Handle", out.handle) && ReadAttribute(element, "DisplayName", out.displayName) &&
         ReadAttribute(element, "MACAddress", out.macAddress);
}

TextFields CopyNames(const auto& from, auto& out) {
  return TextFields()
      .Copy(from.handle, out.handle, out.handleSize)
      .Copy(from.displayName, out.displayName, out.displayNameSize)
      .Copy(from.macAddress, out.macAddress, out.macAddressSize);
}

std::optional<NetworkBondMember> ReadNetworkBondMember(XmlElement element) {
  NetworkBondMember member;
  if (!ReadNames(element, member)) return std::nullopt;
  ReadAttribute(element, "Primary", member.primary);
  return member;
}

bool HasServesDhcp(const HXAPI_NetworkAdapter& adapter) {
  return adapter.size >= HX_END_OF(HXAPI_NetworkAdapter, servesDhcp);
}

}  // namespace

std::optional<NetworkAdapter> ReadNetworkAdapter(XmlElement element) {
  NetworkAdapter adapter;
  if (!ReadNames(element, adapter)) return std::nullopt;
  const XmlElement pending = element.Child("PendingSettings");
  const XmlElement settings = ReadAttribute(element, "Connected", adapter.connected) && pending ? pending : element;
  if (adapter.connected) ReadAttribute(settings, "Linkspeed", adapter.linkSpeed);
  if (!ReadAttribute(settings, "IsDHCP", adapter.usesDhcp)) return std::nullopt;
  ReadAttribute(settings, "ServesDHCP", adapter.servesDhcp);

  constexpr std::pair<const char*, std::string NetworkAdapter::*> kAddresses[] = {
      {"IPAddress", &NetworkAdapter::ipAddress},
      {"Netmask", &NetworkAdapter::netmask},
      {"Gateway", &NetworkAdapter::gateway},
      {"DNS1", &NetworkAdapter::dns}};
  for (const auto& [attribute, field] : kAddresses) {
    if (!settings.Has(attribute) && !adapter.usesDhcp) return std::nullopt;
    adapter.*field = settings.Text(attribute);
  }

  adapter.bondType = element.Int("BondType");
  if (!adapter.bondType) return adapter;
  for (const XmlElement child : element.Children("Adapter")) {
    if (auto member = ReadNetworkBondMember(child)) adapter.AddBondMember(std::move(*member));
  }
  return adapter;
}

int32_t NetworkAdapter::CopyOut(HXAPI_NetworkAdapter& out) const {
  out.connected = connected;
  out.linkSpeed = linkSpeed;
  out.isBond = bondType.has_value();
  out.bondType = bondType.value_or(-1);
  out.usesDhcp = usesDhcp;
  if (HasServesDhcp(out)) out.servesDhcp = servesDhcp;
  int32_t missing = CopyNames(*this, out)
                        .Copy(ipAddress, out.ipAddress, out.ipAddressSize)
                        .Copy(netmask, out.netmask, out.netmaskSize)
                        .Copy(gateway, out.gateway, out.gatewaySize)
                        .Copy(dns, out.dns, out.dnsSize)
                        .result();

  if (members.size() > (out.members ? out.memberCount : 0)) {
    missing |= HXAPI_ADAPTER_MEMBERS;
  } else {
    for (size_t i = 0; i < members.size(); ++i) {
      HXAPI_NetworkBondMember& member = out.members[i];
      if (member.size != sizeof member) return HXAPI_NETWORK_BAD_MEMBER_SIZE;
      missing |= CopyNames(members[i], member).result() * HXAPI_ADAPTER_MEMBER_HANDLE;
      member.primary = members[i].primary;
    }
  }
  out.memberCount = static_cast<uint32_t>(members.size());
  return missing;
}

bool WriteNetworkAdapter(const HXAPI_NetworkAdapter& adapter, XmlNode parent) {
  const XmlNode element = XmlAppendChild(parent, "Adapter").Set("Handle", adapter.handle);
  if (adapter.isBond > 0 && adapter.bondType < 0) {
    element.Set("Delete", true);
    return true;
  }
  if (!adapter.displayName || !adapter.ipAddress || !adapter.netmask || !adapter.gateway || !adapter.dns) return false;
  element.Set("DisplayName", adapter.displayName)
      .Set("IPAddress", adapter.ipAddress)
      .Set("Netmask", adapter.netmask)
      .Set("Gateway", adapter.gateway)
      .Set("IsDHCP", adapter.usesDhcp != 0)
      .Set("DNS1", adapter.dns);
  if (HasServesDhcp(adapter) && adapter.servesDhcp >= 0) element.Set("ServesDHCP", adapter.servesDhcp);
  if (!adapter.isBond || !adapter.members) return true;

  element.Set("BondType", adapter.bondType);
  for (const HXAPI_NetworkBondMember& member : std::span(adapter.members, adapter.memberCount)) {
    if (!member.handle || !member.displayName) return false;
    const XmlNode child = XmlAppendChild(element, "Adapter");
    child.Set("Handle", member.handle).Set("DisplayName", member.displayName);
    if (member.primary) child.Set("Primary", true);
  }
  return true;
}

}  // namespace hx
